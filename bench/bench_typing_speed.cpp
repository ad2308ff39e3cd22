// Typing speed: characters per second for a 500-character Latin text and a 500-character
// Cyrillic text typed as keystrokes into the GTK 3 text window, measured until the window
// reports the whole text (and, apart, until typing returned). Cyrillic letters are absent from
// the default keymap, so that text also measures the lending and recycling of key codes.
//
//   tests/desktop/harness.sh -- build/bench/bench_typing_speed
//       tests/desktop/fixtures/text_window.py [--runs 3]   (one command line)

#include "insertion/text_insertion.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>
#include <algorithm>

using namespace tavrel;

namespace {

constexpr int characters = 500;
constexpr qint64 waitMs = 120000;

QString repeatedTo(const QString& sentence, int length) {
    QString text;
    while (text.size() < length)
        text += sentence;
    text.truncate(length);
    return text;
}

// The window's last report of its text.
class Field {
public:
    explicit Field(const QString& program) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {});
    }
    ~Field() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    QString lastText() const { return m_last.value(QStringLiteral("text")).toString(); }
    bool waitFor(const std::function<bool(const QJsonObject&)>& condition) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            while (m_process.canReadLine()) {
                m_last = QJsonDocument::fromJson(m_process.readLine()).object();
                if (condition(m_last))
                    return true;
            }
            m_process.waitForReadyRead(5);
        }
        return false;
    }

private:
    QProcess m_process;
    QJsonObject m_last;
};

struct Timing {
    double typedSeconds = 0;
    double arrivedSeconds = 0;
};

std::optional<Timing> typeOnce(const QString& program, const QString& text) {
    Field field(program);
    if (!field.waitFor([](const QJsonObject& report) {
            return report.value(QStringLiteral("event")) == QStringLiteral("ready") &&
                   report.value(QStringLiteral("focused")).toBool();
        }))
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    if (TextInsertion::system().typeTextAsKeystrokes(text) != PasteOutcome::insertedAll())
        return std::nullopt;
    Timing timing;
    timing.typedSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (!field.waitFor([&](const QJsonObject& report) {
            return report.value(QStringLiteral("text")).toString() == text;
        })) {
        QTextStream(stderr) << "The field shows: " << field.lastText() << Qt::endl;
        return std::nullopt;
    }
    timing.arrivedSeconds = double(timer.nsecsElapsed()) / 1e9;
    return timing;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("text-window"), QStringLiteral("text_window.py"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs per text"),
                                  QStringLiteral("n"), QStringLiteral("3"));
    parser.addOption(runs);
    parser.process(application);
    const QString program = parser.positionalArguments().value(0);
    QTextStream out(stdout);
    const QList<std::pair<QString, QString>> texts{
        {QStringLiteral("Latin"),
         repeatedTo(QStringLiteral("The quick brown fox jumps over the lazy dog. "), characters)},
        {QStringLiteral("Cyrillic"),
         repeatedTo(QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. "),
                    characters)},
    };
    for (const auto& [name, text] : texts) {
        QList<double> typed;
        QList<double> arrived;
        for (int run = 0; run < parser.value(runs).toInt(); ++run) {
            const std::optional<Timing> timing = typeOnce(program, text);
            if (!timing) {
                out << name << ": the text did not arrive whole" << Qt::endl;
                return 1;
            }
            typed.append(characters / timing->typedSeconds);
            arrived.append(characters / timing->arrivedSeconds);
            // The lent key codes go back (a timer) before the next run.
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 3000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        out << name << ": " << characters << " characters, median "
            << QString::number(median(arrived), 'f', 0) << " characters/s until the field shows "
            << "them all, " << QString::number(median(typed), 'f', 0)
            << " characters/s until typing returned" << Qt::endl;
    }
    return 0;
}
