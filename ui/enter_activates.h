#pragma once

class QAbstractButton;

namespace mivora {

// Makes Enter and Return press `button` while it has the focus, as Space does. Buttons outside
// a dialog ignore Enter by default, which leaves keyboard users guessing.
void ActivateOnEnter(QAbstractButton* button);

} // namespace mivora
