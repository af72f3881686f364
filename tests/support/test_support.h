#pragma once
// Helpers shared by the test programs.

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "platform/message_box.h"

namespace testing_support {

// Installs a fresh scripted answerer for the scope of a test and gives it back.
std::shared_ptr<platform::ScriptedAnswerer> ScriptBoxes(std::initializer_list<int> answers = {});

// A temporary folder used as the program folder for the scope of the object.
class ProgramFolderScope {
public:
    ProgramFolderScope();
    ~ProgramFolderScope();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Writes a file (bytes as given) and returns its path.
QString WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

}  // namespace testing_support
