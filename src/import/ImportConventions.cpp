/*
 * Reads the amounts and dates of a file by its conventions and guesses those conventions. Regional
 * takes them from the format settings, and Detect overrides them only where sample texts give a
 * sure sign. ReadAmount and ReadDate then convert a cell's text by the chosen decimal convention
 * and date order. Both Detect and ReadDate rely on SplitDate, which accepts only three numbers
 * joined by one repeated separator, optionally followed by a midnight time.
 */
#include "ImportConventions.h"

#include "store/FormatSettings.h"

#include <QRegularExpression>

namespace {
// A currency named before or after an amount, as spreadsheets show money: "kr. 1.234,50", "1 234,50 kr".
QString WithoutCurrency(const QString& text) {
    // Both currency parts are optional and the middle is lazy, so the middle keeps just what is
    // not a currency. "kr. 1.234,50" gives "1.234,50", "1 234,50 kr" gives "1 234,50" and "100,-"
    // gives "100". When the pattern does not match, as with a line break inside the text, the
    // trimmed text is returned.
    static const QRegularExpression currency(
        QStringLiteral("^(?:(?:kr\\.?|dkk|nok|sek|eur|€|\\$|£)\\s*)?(.*?)(?:\\s*(?:kr\\.?|dkk|nok|sek|eur|€|"
                       "\\$|£|,-))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    const auto match = currency.match(trimmed);
    return match.hasMatch() ? match.captured(1) : trimmed;
}

// Holds the three numbers in written order. The digit counts of the first and third numbers tell a
// four-digit year from a day or a two-digit year.
struct TDateParts {
    int First = 0;
    int Second = 0;
    int Third = 0;
    int FirstDigits = 0;
    int ThirdDigits = 0;
};

// Up to `most` digits from `at` on; their count, 0 when none.
int ReadNumber(QStringView text, qsizetype& at, int most, int& value) {
    int digits = 0;
    value = 0;
    // Stops after `most` digits even when more follow: "20241231" with most 4 gives 2024 and
    // leaves `at` at 4.
    while (at < text.size() && digits < most && text[at] >= QLatin1Char('0') &&
           text[at] <= QLatin1Char('9')) {
        value = value * 10 + (text[at].unicode() - u'0');
        ++digits;
        ++at;
    }
    return digits;
}

// Three numbers between one separator written twice ("-", "." or "/"), perhaps followed by a time of
// midnight, as spreadsheets write a date cell of a date-time column.
std::optional<TDateParts> SplitDate(QStringView whole) {
    const QStringView text = whole.trimmed();
    TDateParts parts;
    qsizetype at = 0;
    int month = 0;
    parts.FirstDigits = ReadNumber(text, at, 4, parts.First);
    if (parts.FirstDigits == 0 || at >= text.size()) {
        return std::nullopt;
    }
    const QChar separator = text[at];
    if (separator != QLatin1Char('-') && separator != QLatin1Char('.') && separator != QLatin1Char('/')) {
        return std::nullopt;
    }
    ++at;
    if (ReadNumber(text, at, 2, month) == 0 || at >= text.size() || text[at] != separator) {
        return std::nullopt;
    }
    parts.Second = month;
    ++at;
    parts.ThirdDigits = ReadNumber(text, at, 4, parts.Third);
    if (parts.ThirdDigits == 0) {
        return std::nullopt;
    }
    // The third number takes up to four digits, so "31-12-20245" reads 2024 and then fails on the
    // leftover "5". "31/12/24 00:00" gives 31, 12, 24 with digit counts 2 and 2.
    const QStringView rest = text.sliced(at);
    if (!rest.isEmpty() && rest != u" 00:00" && rest != u" 00:00:00" && rest != u"T00:00:00" &&
        rest != u"T00:00") {
        return std::nullopt;
    }
    return parts;
}

const TFormatSettings& AmountSettings(TDecimalConvention convention) {
    static const TFormatSettings comma = [] {
        TFormatSettings settings;
        settings.DecimalSeparator = QLatin1Char(',');
        settings.ThousandSeparator = QLatin1Char('.');
        return settings;
    }();
    static const TFormatSettings point = [] {
        TFormatSettings settings;
        settings.DecimalSeparator = QLatin1Char('.');
        settings.ThousandSeparator = QLatin1Char(',');
        return settings;
    }();
    return convention == dcComma ? comma : point;
}

// Digits, separators and a sign only: the common case, read without looking for a currency.
bool PlainAmount(QStringView text) {
    // "+" and blanks are not plain, so texts containing them take the slower path through
    // WithoutCurrency.
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
              c == QLatin1Char(',') || c == QLatin1Char('-'))) {
            return false;
        }
    }
    return true;
}
} // namespace

TImportConventions TImportConventions::Regional(const TFormatSettings& settings) {
    TImportConventions conventions;
    conventions.Decimal = settings.DecimalSeparator == QLatin1Char('.') ? dcPoint : dcComma;
    const QString pattern = settings.ShortDateFormat;
    const qsizetype day = pattern.indexOf(QLatin1Char('d'));
    const qsizetype month = pattern.indexOf(QLatin1Char('M'));
    const qsizetype year = pattern.indexOf(QLatin1Char('y'));
    // The first occurrence of each letter decides. "yyyy-MM-dd" has y before M and d and gives
    // year first. "M/d/yyyy" has M before d and gives month first. "dd-MM-yyyy", or a pattern
    // without 'd', keeps day first.
    if (year >= 0 && year < month && year < day) {
        conventions.DateOrder = doYearMonthDay;
    } else if (month >= 0 && month < day) {
        conventions.DateOrder = doMonthDayYear;
    }
    return conventions;
}

TImportConventions TImportConventions::Detect(const QStringList& amounts, const QStringList& dates,
                                              const TImportConventions& fallback) {
    TImportConventions conventions = fallback;
    // Sure signs: a separator followed by one or two digits at the end is the decimal one, and of
    // two different separators the last one is.
    static const QRegularExpression commaDecimal(QStringLiteral("^[-+]?[\\d. ]*\\d,\\d{1,2}$"));
    static const QRegularExpression pointDecimal(QStringLiteral("^[-+]?[\\d, ]*\\d\\.\\d{1,2}$"));
    int comma = 0;
    int point = 0;
    // "1.234,50" and "-12,5" count for the comma, and "1,234.50" counts for the point. "1,234",
    // with three digits after the separator, fits neither and says nothing.
    for (const QString& amount : amounts) {
        const QString value = WithoutCurrency(amount);
        if (commaDecimal.match(value).hasMatch()) {
            ++comma;
        } else if (pointDecimal.match(value).hasMatch()) {
            ++point;
        }
    }
    // A tie, including no sign either way, keeps the fallback's convention.
    if (comma != point) {
        conventions.Decimal = comma > point ? dcComma : dcPoint;
    }
    int dayFirst = 0;
    int monthFirst = 0;
    for (const QString& date : dates) {
        const auto parts = SplitDate(date);
        if (!parts) {
            continue;
        }
        // A year first reads the same in every order.
        if (parts->FirstDigits == 4) {
            continue;
        }
        // Only a number above 12 settles the order: "31.12.24" counts for day first, "12/31/24"
        // for month first, and "05/06/24" for neither.
        if (parts->First > 12) {
            ++dayFirst;
        } else if (parts->Second > 12) {
            ++monthFirst;
        }
    }
    // When there is any sign, a tie goes to day first and replaces even a year-first fallback;
    // when there is none, the fallback's order stays.
    if (dayFirst > 0 || monthFirst > 0) {
        conventions.DateOrder = dayFirst >= monthFirst ? doDayMonthYear : doMonthDayYear;
    }
    return conventions;
}

std::optional<TMoney> TImportConventions::ReadAmount(QStringView text) const {
    if (PlainAmount(text)) {
        return TMoney::Parse(text, AmountSettings(Decimal));
    }
    QString value = WithoutCurrency(text.toString());
    // Blanks (also the no-break blank spreadsheets group with) may group thousands.
    value.remove(QLatin1Char(' '));
    value.remove(QChar(0x00A0));
    value.remove(QChar(0x202F));
    value.replace(QChar(0x2212), QLatin1Char('-'));
    return TMoney::Parse(value, AmountSettings(Decimal));
}

std::optional<QDate> TImportConventions::ReadDate(QStringView text, const QDate& today) const {
    const auto parts = SplitDate(text);
    if (!parts) {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int yearDigits = 0;
    // A four-digit first number is a year in any order, and a year-first date then needs a day of
    // at most two digits.
    if (parts->FirstDigits == 4 || DateOrder == doYearMonthDay) {
        year = parts->First;
        yearDigits = parts->FirstDigits;
        month = parts->Second;
        day = parts->Third;
        if (parts->ThirdDigits > 2) {
            return std::nullopt;
        }
    } else {
        if (parts->FirstDigits > 2) {
            return std::nullopt;
        }
        year = parts->Third;
        yearDigits = parts->ThirdDigits;
        day = DateOrder == doDayMonthYear ? parts->First : parts->Second;
        month = DateOrder == doDayMonthYear ? parts->Second : parts->First;
    }
    // A two-digit year goes into today's century, and back one century when that would be after
    // this year. In 2025, "24" gives 2024 and "30" gives 1930. Years of one or three digits are
    // refused.
    if (yearDigits == 2) {
        const int century = today.year() / 100 * 100;
        year += century;
        if (year > today.year()) {
            year -= 100;
        }
    } else if (yearDigits != 4) {
        return std::nullopt;
    }
    // QDate rejects month 13 or 30 February, so such dates give no value.
    const QDate date(year, month, day);
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}
