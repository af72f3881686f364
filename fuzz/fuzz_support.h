#pragma once
// What every harness shares: a quiet, private environment for the program's code (a Qt core
// application, the settings file and the program folder in a temporary folder of their own) and
// the property check that turns a broken property into a crash libFuzzer keeps.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <QByteArray>
#include <QString>

namespace fuzz {

// Once per process, from LLVMFuzzerInitialize.
void InitEnvironment(int* argc, char*** argv);

// The private folder (also the program folder).
QString WorkFolder();

// A broken property: prints what broke and aborts, so that libFuzzer saves the input.
[[noreturn]] void Fail(const char* property, const QString& detail);
inline void Check(bool ok, const char* property)
{
    if (!ok) Fail(property, QString());
}
// The detail is a text, or a function that makes it: reports are built only when a property
// breaks, so that the checks cost the fuzzer little.
template <typename Detail>
void Check(bool ok, const char* property, Detail&& detail)
{
    if (ok) return;
    if constexpr (std::is_invocable_v<Detail>)
        Fail(property, QString(detail()));
    else
        Fail(property, QString(detail));
}

// A text shown with its control characters and non-ASCII characters escaped, for failure reports.
QString Visible(const QString& text);

// Reads a fuzzer input a piece at a time; past the end it gives zeros and empty texts.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte();
    // A number in 0..n-1 (n > 0).
    int pick(int n) { return byte() % n; }
    // Up to `max` bytes, the length taken from the input.
    QByteArray bytes(int max);
    // Text whose characters come from the Windows-1252 code page (one byte each).
    QString ansiText(int max);
    // Text of characters from `alphabet`.
    QString textFrom(QStringView alphabet, int max);

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace fuzz
