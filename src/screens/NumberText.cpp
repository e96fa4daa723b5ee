#include "screens/NumberText.h"

#include <cstdio>
#include <locale>
#include <sstream>

namespace screens {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The longest start of text that spells a decimal number: a sign, digits
// with at most one point, an exponent; empty when there are no digits.
std::string_view numberAtStart(std::string_view text)
{
    std::size_t end = 0;
    const auto digits = [&] {
        const std::size_t from = end;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        return end - from;
    };
    if (end < text.size() && text[end] == '-')
        ++end;
    std::size_t mantissa = digits();
    if (end < text.size() && text[end] == '.') {
        ++end;
        mantissa += digits();
    }
    if (mantissa == 0)
        return {};
    const std::size_t beforeExponent = end;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        ++end;
        if (end < text.size() && (text[end] == '+' || text[end] == '-'))
            ++end;
        if (digits() == 0)
            end = beforeExponent;
    }
    return text.substr(0, end);
}

} // namespace

double valueOf(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    const std::string_view number = numberAtStart(text);
    if (number.empty())
        return 0;
    // The classic locale's reading is correctly rounded and never takes a
    // comma for the point, whatever locale the toolkit set.
    std::istringstream in{std::string(number)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return in.fail() ? 0 : value;
}

std::string generalText(double value)
{
    // %g writes an exponent only below 1e-4 or from 1e15 on; an accuracy
    // lies in 0 or [100/65534, 100], so plain %.15g is the general form.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

} // namespace screens
