"""Reads the running program through the accessibility bus, as a screen reader does, and drives
it from the keyboard with xdotool. Run with Debian's own python3, where pyatspi is installed.

    accessibility_e2e.py WINDOW_ID
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CAPTION = os.environ["MIVORA_DISPLAY_NAME"]
window_id = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def pump(seconds):
    """Lets AT-SPI events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def keys(*names):
    subprocess.run(["xdotool", "key", "--window", window_id, *names], check=True)
    pump(0.3)


def find_frame():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            for child in app or []:
                if child and child.name == CAPTION and child.getRole() == pyatspi.ROLE_FRAME:
                    return child
        time.sleep(0.1)
    sys.exit("FAIL: no frame named %s on the accessibility bus" % CAPTION)


def states(node):
    return node.getState().getStates()


def focused(frame):
    for node in frame:
        if pyatspi.STATE_FOCUSED in states(node):
            return node.name
    return None


frame = find_frame()
controls = {(node.getRoleName(), node.name): node for node in frame}

# Names: what each control is, not only its caption.
expected = [
    ("radio button", "加法"), ("radio button", "减法"), ("radio button", "乘法"),
    ("radio button", "除法"), ("text", "结果范围"), ("text", "运算范围"), ("text", "题数"),
    ("check box", "允许负值"), ("push button", "生成加法题目"), ("push button", "生成减法题目"),
    ("push button", "生成乘法题目"), ("push button", "生成除法题目"), ("push button", "保存txt"),
    ("push button", "支持"), ("text", "题目和答案"), ("label", "支持作者的二维码"),
]
for role, name in expected:
    check((role, name) in controls, "no %s named %s" % (role, name))
picture = controls.get(("label", "支持作者的二维码"))
check(picture is not None and "扫一扫，支持作者" in picture.description,
      "the picture's description does not give its captions")

# Each field is labelled by its label, and the label points back at it.
for label_text, field_name in [("结果范围", "结果范围"), ("运算范围", "运算范围"), ("题数：", "题数")]:
    field = controls.get(("text", field_name))
    relations = {r.getRelationType(): [r.getTarget(i).name for i in range(r.getNTargets())]
                 for r in field.getRelationSet()} if field else {}
    check(relations.get(pyatspi.RELATION_LABELLED_BY) == [label_text],
          "field %s is not labelled by %s" % (field_name, label_text))

# Focus: from the support button through the layout's tab order; hidden and disabled controls
# are passed over.
subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
pump(0.5)
order = [focused(frame)]
for _ in range(7):
    keys("Tab")
    order.append(focused(frame))
check(order == ["支持", "题目和答案", "保存txt", "结果范围", "运算范围", "题数", "生成加法题目",
                "加法"], "tab order is %s" % order)

# Arrow keys move within the operations and choose one.
keys("Right")
check(focused(frame) == "减法" and pyatspi.STATE_CHECKED in states(controls[("radio button", "减法")]),
      "Right did not choose 减法")
check(pyatspi.STATE_SHOWING in states(controls[("push button", "生成减法题目")]),
      "choosing 减法 did not show its generate button")
keys("Left")
check(focused(frame) == "加法", "Left did not go back to 加法")

# Enter on the generate button fills the panel.
keys("shift+Tab")
check(focused(frame) == "生成加法题目", "shift+Tab did not reach the generate button")
keys("Return")
panel = controls[("text", "题目和答案")]
text = panel.queryText()
check(text.getText(0, 2) == "1：", "Enter on the generate button made no sheet")

# The support picture and back: Enter on 支持, then Esc.
for _ in range(6):
    keys("shift+Tab")
check(focused(frame) == "支持", "shift+Tab did not reach 支持")
keys("Return")
check(pyatspi.STATE_SHOWING not in states(panel), "Enter on 支持 did not show the picture")
keys("Escape")
check(pyatspi.STATE_SHOWING in states(panel), "Esc did not bring the panel back")
keys("Escape")
check(pyatspi.STATE_SHOWING in states(panel), "a second Esc hid the panel")

# An empty field: the message arrives as an alert that becomes active.
alerts = []
def on_activate(event):
    if event.source.getRole() == pyatspi.ROLE_ALERT:
        alerts.append([child.name for child in event.source])
pyatspi.Registry.registerEventListener(on_activate, "window:activate")
keys("Tab", "Tab", "Tab", "ctrl+a", "BackSpace", "Tab", "Tab", "Tab", "Return")
pump(1.0)
check(any("参数不能为空！！！！" in names for names in alerts),
      "the empty-field message was not announced as an alert: %s" % alerts)

def keys_to_focus(*names):
    """Keys for whatever window has the focus: a dialog the program opened."""
    subprocess.run(["xdotool", "key", *names], check=True)
    pump(0.3)


def nodes(root):
    for child in root or []:
        if child is None:
            continue
        yield child
        yield from nodes(child)


def open_alerts():
    return [child for app in pyatspi.Registry.getDesktop(0) for child in app or []
            if child and child.getRole() == pyatspi.ROLE_ALERT
            and pyatspi.STATE_SHOWING in states(child)]


keys_to_focus("Return")  # the alert's OK
# Without a window manager the alert may not have had the focus yet, and a modal alert left open
# takes every key after it: its button pressed through the bus instead, as a screen reader can.
end = time.time() + 5
while open_alerts() and time.time() < end:
    for alert in open_alerts():
        for node in nodes(alert):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                node.queryAction().doAction(0)
    pump(0.3)
check(not open_alerts(), "the empty-field message could not be closed")

# 组卷 by keyboard: Ctrl+G from a field (where Ctrl+K would delete to the end of the line), the
# groups readable row by row, every rule named, a group added with its mnemonic, Esc to close.
def find_dialog(name, seconds=5):
    """The dialog named `name` on the bus, waiting for it up to `seconds`: a dialog opening on a
    loaded machine (the tests run side by side) may take longer than one closing."""
    end = time.time() + seconds
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            for child in app or []:
                if child and child.name == name and child.getRole() == pyatspi.ROLE_DIALOG:
                    return child
        pump(0.1)
    return None


OPENING = 20  # seconds, as long as the main window is waited for


subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
keys_to_focus("ctrl+g")
composer = find_dialog("组卷", OPENING)

check(composer is not None, "Ctrl+G showed no dialog named 组卷 on the bus")
if composer is not None:
    named = {(node.getRoleName(), node.name) for node in nodes(composer)}
    for role, name in [("list", "各组题目"), ("spin button", "第一个数，最小"),
                       ("spin button", "每步的结果，最大"), ("spin button", "题数"),
                       ("check box", "第一个数是整十数"), ("check box", "其余的数是整十数"),
                       ("check box", "不出重复的题(Q)"),
                       ("push button", "按年级添加(P)"), ("push button", "生成(G)")]:
        check((role, name) in named, "组卷 has no %s named %s" % (role, name))
    # A choice reads as its value, labelled by its caption.
    labels = set()
    for node in nodes(composer):
        if node.getRoleName() == "combo box":
            for relation in node.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                    labels.update(relation.getTarget(i).name for i in range(relation.getNTargets()))
    for caption in ["题目(K)：", "进位(J)：", "顺序(X)：", "存下的试卷(M)："]:
        check(caption in labels, "no choice of 组卷 is labelled %s" % caption)
    groups = next((node for node in nodes(composer) if node.name == "各组题目"), None)
    rows = [child.name for child in groups] if groups else []
    check(len(rows) == 1 and rows[0].startswith("第 1 组"), "the group rows read %s" % rows)
    keys_to_focus("alt+a")
    rows = [child.name for child in groups] if groups else []
    check(len(rows) == 2 and rows[1].startswith("第 2 组"), "Alt+A did not add a group: %s" % rows)
    keys_to_focus("Escape")
    check(find_dialog("组卷") is None or pyatspi.STATE_SHOWING not in states(composer),
          "Esc did not close 组卷")

# 批改 by keyboard: Ctrl+R, the class view and the answers to decide named, the buttons readable
# with their mnemonics, Esc to close.
subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
keys_to_focus("ctrl+r")
grader = find_dialog("批改", OPENING)
check(grader is not None, "Ctrl+R showed no dialog named 批改 on the bus")
if grader is not None:
    named = {(node.getRoleName(), node.name) for node in nodes(grader)}
    for role, name in [("list", "批改过的页"), ("list", "待定和判错的答案"),
                       ("push button", "添加文件(O)…"), ("push button", "导出CSV(C)…"),
                       ("push button", "导出批改后的PDF(E)…"), ("push button", "判对(R)"),
                       ("push button", "判错(W)")]:
        check((role, name) in named, "批改 has no %s named %s: %s" % (role, name, sorted(named)))
    keys_to_focus("Escape")
    check(find_dialog("批改") is None or pyatspi.STATE_SHOWING not in states(grader),
          "Esc did not close 批改")

if failures:
    sys.exit(1)
print("PASS: names, label relations, tab order, arrow keys, Enter, Esc, the alert, 组卷 and 批改"
      " by keyboard")
