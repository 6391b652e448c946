#include "packet/hexstringvalidator.h"

namespace {
bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}
} // namespace

HexStringValidator::HexStringValidator(QObject *parent)
    : QValidator(parent)
{
}

void HexStringValidator::fixup(QString &input) const
{
    QString out;
    out.reserve(input.size() + input.size() / 2);
    int digits = 0;
    for (const QChar c : qAsConst(input)) {
        if (!isHexDigit(c))
            continue;
        if (digits > 0 && digits % 2 == 0)
            out += QLatin1Char(' ');
        out += c.toUpper();
        ++digits;
    }
    input = out;
}

QValidator::State HexStringValidator::validate(QString &input, int &pos) const
{
    if (input.isEmpty())
        return Acceptable;
    // The cursor is placed by the number of non-space characters in front of it, since the
    // separators are regenerated and may move.
    const int cursor = qBound(0, pos, input.size());
    const int before = cursor - input.leftRef(cursor).count(QLatin1Char(' '));
    fixup(input);
    int i = 0;
    int n = 0;
    while (true) {
        pos = i;
        if (n == before)
            break;
        if (!(i < input.size() && input.at(i) == QLatin1Char(' ')))
            ++n;
        ++i;
    }
    if (pos < input.size() && input.at(pos) == QLatin1Char(' '))
        ++pos;
    // Characters dropped in front of the cursor can leave the count beyond the new text.
    pos = qMin(pos, input.size());
    return Acceptable;
}
