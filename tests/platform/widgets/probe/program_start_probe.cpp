// A window program's start and nothing more, for the tests of the start: it writes on its output
// every box the start shows ("caja|title|text", each box then closed by its default button), the
// program locale the settings gave, and "iniciado" once the start is over.

#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/runtime/program_locale.h"
#include "platform/widgets/program_start.h"

namespace {

void WriteLine(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// With the application object, before the start goes on: the boxes are looked for as they open.
void AnswerBoxes()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        WriteLine(QStringLiteral("caja|") + box->windowTitle() + QLatin1Char('|') + box->text());
        if (box->defaultButton())
            box->defaultButton()->click();
        else
            box->accept();
    });
    timer->start(10);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(AnswerBoxes)

int main(int argc, char** argv)
{
    platform::ProgramStart start(argc, argv);
    WriteLine(platform::ProgramLocale().name());
    WriteLine(QStringLiteral("iniciado"));
    return 0;
}
