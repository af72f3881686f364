#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QWidget>

#include "platform/ado/ado.h"
#include "platform/runtime/app_info.h"

namespace testing_support {

std::shared_ptr<platform::ScriptedAnswerer> ScriptBoxes(std::initializer_list<int> answers)
{
    auto answerer = std::make_shared<platform::ScriptedAnswerer>(answers);
    platform::SetMessageBoxAnswerer(answerer);
    return answerer;
}

ProgramFolderScope::ProgramFolderScope() : previous_(platform::ProgramFolder())
{
    platform::SetProgramFolder(dir_.path());
}

ProgramFolderScope::~ProgramFolderScope()
{
    platform::SetProgramFolder(previous_);
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString TextoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString QueryRows(ado::Connection& cnn, const QString& sql)
{
    ado::Recordset rs;
    if (!rs.Open(sql, &cnn)) return QStringLiteral("ERROR: ") + rs.LastError.Description;
    QStringList out;
    while (!rs.Eof()) {
        QStringList cols;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.Fields(i).Value();
            cols << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        out << cols.join(QLatin1Char('|'));
        rs.MoveNext();
    }
    return out.join(QLatin1Char(';'));
}

QString ScreenshotFolder()
{
    const QString chosen = qEnvironmentVariable("SALDOS_SCREENSHOTS");
    const QString folder = chosen.isEmpty() ? QStringLiteral(SALDOS_SCREENSHOTS_DIR) : chosen;
    QDir().mkpath(folder);
    return folder;
}

QString SaveScreenshot(QWidget& widget, const QString& name)
{
    const QString path = ScreenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget.grab().save(path) ? path : QString();
}

}  // namespace testing_support
