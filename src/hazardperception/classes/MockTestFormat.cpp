/*
 * Picks one of three fixed formats by the account type's text, ignoring case and outer spaces. The
 * explaining sentence asks the same chooser for its format, so its numbers match the test that is
 * drawn.
 */
#include "MockTestFormat.h"

using namespace Qt::StringLiterals;

namespace {
// The numbers are clips, hazards and pass mark: here 44 out of 15 x 5 = 75. The draw refuses a
// format whose hazards are not one more than its clips.
const MockTestFormat CAR{u"car and motorcycle"_s, 14, 15, 44};
const MockTestFormat ADI{u"approved driving instructor"_s, 14, 15, 57};
const MockTestFormat LORRY_AND_BUS{u"lorry and bus"_s, 19, 20, 67};

bool is(const QString &type, QStringView name)
{
    return type.trimmed().compare(name, Qt::CaseInsensitive) == 0;
}
} // namespace

MockTestFormat MockTestFormat::forAccountType(const QString &testGroupDescription)
{
    if (is(testGroupDescription, u"ADI"))
        return ADI;
    if (is(testGroupDescription, u"LGV") || is(testGroupDescription, u"PCV"))
        return LORRY_AND_BUS;
    return CAR;
}

QString MockTestFormat::reasonFor(const QString &testGroupDescription)
{
    const MockTestFormat format = forAccountType(testGroupDescription);
    const QString type = testGroupDescription.trimmed();
    QString why;
    // Car and Bike appear only here, because the chooser reaches their format by default.
    if (type.isEmpty())
        why = u"You are studying without an account type"_s;
    else if (is(type, u"Car") || is(type, u"Bike") || is(type, u"ADI") || is(type, u"LGV") ||
             is(type, u"PCV"))
        why = u"Your account is for the %1 test"_s.arg(type);
    else
        why = u"Your account's type, %1, is not one this app knows"_s.arg(type);
    return u"%1, so this mock test follows the %2 test: %3 clips with %4 developing hazards, and a pass mark of %5 out of %6."_s
        .arg(why, format.testName)
        .arg(format.clipCount)
        .arg(format.hazardCount)
        .arg(format.passMark)
        .arg(format.maxScore());
}
