#pragma once
// Shared pieces of the command bar tests: environment overrides that undo themselves and a probe
// of a bar's pixels in twips.

#include <map>
#include <optional>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include "commandbar/command_bar.h"

namespace bar_test {

// Sets (or unsets, with an empty optional) environment variables for the scope of the object.
class EnvScope {
public:
    EnvScope(std::initializer_list<std::pair<const char*, std::optional<QByteArray>>> values)
    {
        for (const auto& [name, value] : values) {
            previous_[name] =
                qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    ~EnvScope()
    {
        for (const auto& [name, value] : previous_) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::map<std::string, std::optional<QByteArray>> previous_;
};

// A workstation without style settings: known user, machine and database, no command line.
inline EnvScope NeutralEnvironment()
{
    return EnvScope{{"USERNAME", QByteArray("JUAN")},
                    {"COMPUTERNAME", QByteArray("PC01")},
                    {"QTX_DBNAME", std::nullopt},
                    {"GDBNAME", std::nullopt},
                    {"DBNAME", QByteArray("EMPRESA")}};
}

inline QColor Rgb(commandbar::VbColor c)
{
    return QColor(commandbar::RedOf(c), commandbar::GreenOf(c), commandbar::BlueOf(c));
}

// The colour of the grabbed bar at a point given in twips.
inline QColor PixelAtTwips(const QImage& image, double xTwips, double yTwips)
{
    return image.pixelColor(int(xTwips / 15.0), int(yTwips / 15.0));
}

}  // namespace bar_test
