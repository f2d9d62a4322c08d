#pragma once

#include "marks/page_identity.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <optional>

// The bytes of a page's code: numbers in seven-bit groups, low first, the top bit saying more
// follow, so that most values here take one byte; texts as their length and their bytes.
namespace mivora {

class PayloadWriter
{
public:
    void byte(unsigned value) { bytes_.append(static_cast<char>(value)); }
    void number(std::uint64_t value)
    {
        while (value >= MoreFollows) {
            byte((value & (MoreFollows - 1)) | MoreFollows);
            value >>= 7;
        }
        byte(static_cast<unsigned>(value));
    }
    void text(const QByteArray& utf8)
    {
        number(static_cast<std::uint64_t>(utf8.size()));
        rest(utf8);
    }
    void rest(const QByteArray& bytes) { bytes_.append(bytes); }
    QByteArray bytes() const { return bytes_; }

    static constexpr std::uint8_t MoreFollows = 0x80;

private:
    QByteArray bytes_;
};

// Reads what PayloadWriter wrote; the first fault is kept and every later read gives 0.
class PayloadReader
{
public:
    explicit PayloadReader(const QByteArray& bytes) : bytes_(bytes) {}

    unsigned byte()
    {
        if (at_ >= bytes_.size()) {
            fail(IdentityRefusal::Truncated);
            return 0;
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint64_t number()
    {
        constexpr unsigned MoreFollows = PayloadWriter::MoreFollows;
        std::uint64_t value = 0;
        for (int index = 0; index < LongestNumber && !fault_; ++index) {
            const unsigned next = byte();
            value |= static_cast<std::uint64_t>(next & (MoreFollows - 1)) << (7 * index);
            if (!(next & MoreFollows))
                return value;
        }
        fail(IdentityRefusal::Malformed);
        return 0;
    }
    // A number from 0 to `most`.
    int upTo(int most)
    {
        const std::uint64_t value = number();
        if (value > static_cast<std::uint64_t>(most))
            fail(IdentityRefusal::Malformed);
        return fault_ ? 0 : static_cast<int>(value);
    }
    // One of a choice's `count` values, kept as a number.
    template <typename Choice>
    Choice choice(std::size_t count)
    {
        return static_cast<Choice>(upTo(static_cast<int>(count) - 1));
    }
    QByteArray text()
    {
        const std::uint64_t length = number();
        if (length > static_cast<std::uint64_t>(bytes_.size() - at_)) {
            fail(IdentityRefusal::Truncated);
            return {};
        }
        const QByteArray result = bytes_.mid(at_, static_cast<qsizetype>(length));
        at_ += static_cast<qsizetype>(length);
        return result;
    }
    // A text that decodes whole as UTF-8; malformed otherwise.
    QString utf8Text()
    {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder.decode(text());
        if (decoder.hasError())
            fail(IdentityRefusal::Malformed);
        return decoded;
    }
    QByteArray rest()
    {
        const QByteArray result = bytes_.mid(at_);
        at_ = bytes_.size();
        return result;
    }
    void fail(IdentityRefusal refusal)
    {
        if (!fault_)
            fault_ = refusal;
    }
    bool atEnd() const { return at_ == bytes_.size(); }
    std::optional<IdentityRefusal> fault() const { return fault_; }

private:
    static constexpr int LongestNumber = 10; // bytes of a 64-bit number

    const QByteArray& bytes_;
    qsizetype at_ = 0;
    std::optional<IdentityRefusal> fault_;
};

} // namespace mivora
