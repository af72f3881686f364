#pragma once
// Readable names for the cases of a parametrised test: the case's number, then the letters and
// digits of a text that tells the case (any other character a "_", a run of them one, at most 40
// in all), so that the test lists, CTest and every run show "Texts/ValCases.Reads/3_12abc" rather
// than the parameter's bytes ("112-byte object <4C-00 ...>").

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include <QByteArray>
#include <QString>

namespace testing_support {

inline std::string CaseName(std::size_t index, std::string_view text)
{
    std::string name = std::to_string(index);
    bool gap = true;
    for (const char c : text) {
        if (name.size() >= 40) break;
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum) {
            if (gap) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

inline std::string CaseText(const QString& text)
{
    // Accents dropped: "Núñez" reads "Nunez".
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_KD))
        if (!c.isMark()) plain += c;
    return plain.toStdString();
}
inline std::string CaseText(const QByteArray& text)
{
    return text.toStdString();
}
inline std::string CaseText(const std::string& text)
{
    return text;
}
inline std::string CaseText(const char* text)
{
    return text ? std::string(text) : std::string();
}
inline std::string CaseText(const char16_t* text)
{
    return text ? CaseText(QString::fromUtf16(text)) : std::string();
}
inline std::string CaseText(bool value)
{
    return value ? "true" : "false";
}
template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
std::string CaseText(T value)
{
    std::string t = std::is_floating_point_v<T> ? QString::number(double(value), 'g', 15).toStdString()
                                                : std::to_string(value);
    // "-1.5" reads "minus1_5".
    if (!t.empty() && t[0] == '-') t = "minus" + t.substr(1);
    return t;
}
// Several parts of a case, one after another: CaseText(c.raw, c.decimals).
template <class A, class B, class... R>
std::string CaseText(const A& a, const B& b, const R&... rest)
{
    return CaseText(a) + ' ' + CaseText(b, rest...);
}

// The name generator of INSTANTIATE_TEST_SUITE_P: `text` gives the text that tells a case, e.g.
//   INSTANTIATE_TEST_SUITE_P(Texts, ValCases, ValuesIn(kCases),
//                            testing_support::CaseNames([](const ValCase& c) { return c.text; }));
template <class F>
auto CaseNames(F text)
{
    return [text](const auto& info) { return CaseName(info.index, CaseText(text(info.param))); };
}

// The same, the parameter itself telling the case (a number, a flag, a text).
inline auto CaseNamesByValue()
{
    return [](const auto& info) { return CaseName(info.index, CaseText(info.param)); };
}

}  // namespace testing_support
