#include "tests/gui/ConsoleFixture.h"
#include "ui/UnitAudit.h"

#include "sim/Batch.h"
#include "sim/Machine.h"
#include "tests/support/BatchLog.h"
#include "ui/Chart.h"
#include "ui/FillsReport.h"
#include "process/Translations.h"
#include "core/RecordChain.h"
#include "ui/UiHelpers.h"
#include "ui/UnitPlant.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTranslator>
#include <QXmlStreamReader>

#include <fstream>
#include <map>
#include <sstream>

using namespace brimora;

namespace {

const QString Translations = QStringLiteral(BRIMORA_TRANSLATIONS_DIR);

// The program's and Qt's translations, taken out again: English as the programs start in it.
void BackToEnglish() {
    for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    UseLanguage("en", {Translations});
}

std::string ReadAll(const QString &path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the user reads on a widget, without its shortcut marks.
QString Caption(const QWidget *w) {
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    else if (const auto *label = qobject_cast<const QLabel *>(w))
        text = label->wordWrap() || !label->pixmap().isNull() ? QString() : label->text();
    else if (const auto *group = qobject_cast<const QGroupBox *>(w))
        text = group->title();
    return text.remove(QLatin1Char('&'));
}

// The visible captions of a window (or of a part of it) whose widgets are narrower than their
// text, one per line.
std::string CutCaptions(QWidget *window, QWidget *part = nullptr) {
    QStringList cut;
    for (QWidget *w : (part ? part : window)->findChildren<QWidget *>()) {
        const QString text = Caption(w);
        if (text.isEmpty() || !w->isVisible() || w->window() != window)
            continue;
        // The text's widest line and the least room a style gives around it; a button's own
        // minimum width (its size hint) is a look, not a need.
        int needed = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            needed = std::max(needed, w->fontMetrics().horizontalAdvance(line));
        if (const auto *button = qobject_cast<const QPushButton *>(w))
            needed += 6 + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        else if (qobject_cast<const QCheckBox *>(w))
            needed = w->sizeHint().width();
        else if (qobject_cast<const QGroupBox *>(w))
            needed += 16;
        else if (const auto *label = qobject_cast<const QLabel *>(w))
            needed += 2 * label->margin() + 2 * label->frameWidth();
        if (needed > w->width())
            cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                       .arg(w->objectName(), text)
                       .arg(needed)
                       .arg(w->width());
    }
    // The plots' legends: each entry as wide as its line and text, and the legend inside its plot.
    for (QCustomPlot *chart : (part ? part : window)->findChildren<QCustomPlot *>()) {
        if (!chart->isVisible() || chart->window() != window || !chart->legend || !chart->legend->visible())
            continue;
        chart->replot(QCustomPlot::rpImmediateRefresh);
        for (int i = 0; i < chart->legend->itemCount(); ++i) {
            QCPAbstractLegendItem *item = chart->legend->item(i);
            if (!item)
                continue; // an empty cell of the legend's grid
            auto *entry = dynamic_cast<QCPPlottableLegendItem *>(item);
            const QString text = entry && entry->plottable() ? entry->plottable()->name() : QString();
            const int needed = item->minimumOuterSizeHint().width(), has = item->outerRect().width();
            // The legend's grid rounds its columns' widths: a pixel less is its rounding, not a cut.
            if (needed > has + 1)
                cut << QStringLiteral("%1 legend \"%2\" needs %3 px, has %4").arg(chart->objectName(), text).arg(needed).arg(has);
        }
        if (!chart->rect().contains(chart->legend->outerRect()))
            cut << QStringLiteral("%1 legend lies outside its plot").arg(chart->objectName());
    }
    return cut.join(QLatin1Char('\n')).toStdString();
}

// The accelerators of a window's controls (the letter after a single "&"), each used once: a
// clash makes Alt+letter reach only one of them. "letter: text, text" for each one used twice.
std::string ClashingAccelerators(QWidget *window) {
    std::map<QChar, QStringList> used;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window)
            continue; // another window's, which has its own
        QString text;
        if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            text = button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(w); label && label->buddy())
            text = label->text();
        else if (const auto *group = qobject_cast<const QGroupBox *>(w))
            text = group->title();
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] != QLatin1Char('&'))
                used[text[i + 1].toLower()] << text;
            ++i;
        }
    }
    std::string clashes;
    for (const auto &[letter, texts] : used)
        if (texts.size() > 1)
            clashes += QStringLiteral("%1: %2\n").arg(letter, texts.join(QStringLiteral(", "))).toStdString();
    return clashes;
}

// The messages of a Qt Linguist file: their context, source, translation type and text (a numerus
// message's forms apart and joined); `error` the reader's complaint, when it has one.
struct TsMessage {
    QString Context, Source, Type, Text;
    QStringList Forms;
};
std::vector<TsMessage> ReadTsMessages(QIODevice &file, QString &error) {
    std::vector<TsMessage> messages;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            TsMessage m{context, source, xml.attributes().value(QLatin1String("type")).toString(), QString(), {}};
            while (!xml.atEnd() && !(xml.isEndElement() && xml.name() == QLatin1String("translation"))) {
                xml.readNext();
                if (xml.isCharacters()) {
                    m.Text += xml.text();
                } else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
                    m.Forms << xml.readElementText();
                    m.Text += m.Forms.back();
                }
            }
            messages.push_back(m);
        }
    }
    error = xml.hasError() ? xml.errorString() : QString();
    return messages;
}

struct Expected {
    const char *Language;
    const char *Connect, *Disconnect, *Status, *Connected, *Passes, *LogCaption, *FillsTitle, *PlantMachine;
};
const Expected Languages[] = {
    {"en", "Connect", "Disconnect", "Status", "Status : CONNECTED", "PASSES", "CONTAINER NUMBER", "Fills", "Machine"},
    {"de", "Verbinden", "Trennen", "Status", "Status : VERBUNDEN", "BESTANDEN", "BEHÄLTERNUMMER", "Bericht",
     "Maschine"},
    {"es", "Conectar", "Desconectar", "Estado", "Estado : CONECTADO", "CUMPLE", "N.º DE ENVASE", "Informe", "Máquina"},
    {"fr", "Connecter", "Déconnecter", "État", "État : CONNECTÉ", "CONFORME", "N° DE RÉCIPIENT", "Bilan",
     "Machine"},
    {"it", "Connetti", "Disconnetti", "Stato", "Stato : CONNESSO", "CONFORME", "N. CONTENITORE", "Esiti",
     "Macchina"},
};

} // namespace

class LanguageTest : public ConsoleTest {
protected:
    void TearDown() override {
        ConsoleTest::TearDown();
        BackToEnglish();
    }
};

// Every language: the windows' captions, the status, the log's columns and the Fills window's
// verdict in it, with every caption whole in every window at the main window's design size and at
// 1280 x 800; in English the texts are the program's own exactly.
TEST_F(LanguageTest, TheWindowsInEveryLanguage) {
    for (const Expected &e : Languages) {
        SCOPED_TRACE(e.Language);
        ASSERT_EQ(UseLanguage(e.Language, {Translations}), QString());
        Create();
        EXPECT_EQ(Button("ButtonConnectDisconnect")->text().toStdString(), e.Connect);
        EXPECT_EQ(Status().toStdString(), e.Status);
        auto *log = M<QTableView>("ListViewLog");
        EXPECT_EQ(log->model()->headerData(1, Qt::Horizontal).toString().toStdString(), e.LogCaption);
        for (const FillRecord &f : BatchOfTwoTargets())
            if (f.Target == 1000)
                Fills->AddFill(f);
        Fills->show();
        EXPECT_EQ(Fills->OverallText().toStdString(), e.Passes);
        EXPECT_EQ(Fills->windowTitle().toStdString(), e.FillsTitle);
        // The button names the window it opens.
        EXPECT_EQ(Button("ButtonShowFills")->text().remove(QLatin1Char('&')), Fills->windowTitle());
        for (QWidget *window : {static_cast<QWidget *>(Main.get()), static_cast<QWidget *>(Graph.get()),
                                static_cast<QWidget *>(Fills.get()), static_cast<QWidget *>(About.get())})
            EXPECT_EQ(ClashingAccelerators(window), "") << window->objectName().toStdString();
        // Qt's own buttons (a message box's) in the same language.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes") == QLatin1String("&Yes"),
                  std::string(e.Language) == "en");

        // A connection: the caption turns, and the status says so.
        Connect();
        EXPECT_EQ(Button("ButtonConnectDisconnect")->text().toStdString(), e.Disconnect);
        EXPECT_TRUE(WaitUntil([&] { return Status() == QString::fromUtf8(e.Connected); }, 5000))
            << Status().toStdString();
        Disconnect();
        EXPECT_EQ(Button("ButtonConnectDisconnect")->text().toStdString(), e.Connect);

        // Every caption whole in every window at the main window's design size and at 1280 x 800;
        // with BRIMORA_SCREENSHOTS set to a folder, each is saved there as it was checked.
        const QSize sizes[] = {QSize(800, 600), QSize(1280, 800)};
        auto shot = [&](QWidget *window, const QString &name) {
            if (const char *folder = std::getenv("BRIMORA_SCREENSHOTS"))
                window->grab().save(QStringLiteral("%1/%2-%3-%4x%5.png")
                                        .arg(QString::fromLocal8Bit(folder), name, QString::fromLatin1(e.Language))
                                        .arg(window->width())
                                        .arg(window->height()));
        };
        // The main window folded and unfolded (unfolded, it widens to keep the display and the
        // keys as designed).
        auto turnTo = [&](bool shown) {
            // The toggle folds and unfolds in turn (the first click after the start folds).
            for (int click = 0; click < 2 && shown != M<QGroupBox>("GroupBoxSettings")->isVisible(); ++click)
                Button("BitBtnToggleSettings")->click();
            QTest::qWait(20);
        };
        for (const QSize size : sizes) {
            for (bool unfolded : {false, true}) {
                turnTo(false);
                Main->resize(size);
                QTest::qWait(20);
                turnTo(unfolded);
                ASSERT_EQ(M<QGroupBox>("GroupBoxSettings")->isVisible(), unfolded);
                EXPECT_EQ(CutCaptions(Main.get()), "")
                    << size.width() << " x " << size.height() << (unfolded ? ", settings shown" : "");
                shot(Main.get(), unfolded ? QStringLiteral("main-settings") : QStringLiteral("main"));
            }
            Fills->resize(size);
            QTest::qWait(20);
            EXPECT_EQ(CutCaptions(Fills.get()), "") << "Fills at " << size.width();
            shot(Fills.get(), QStringLiteral("fills"));
        }
        // The graph window with its settings shown and hidden, and the About window.
        Graph->show();
        std::vector<bool> shown;
        for (int i = 0; i < 3; ++i) {
            Child<QPushButton>(Graph.get(), "BitBtnToggleSettings")->click();
            QTest::qWait(20);
            shown.push_back(Child<QWidget>(Graph.get(), "PanelSettings")->isVisible());
            for (const QSize size : sizes) {
                Graph->resize(size);
                QTest::qWait(20);
                EXPECT_EQ(CutCaptions(Graph.get()), "") << "Graph at " << size.width();
                if (i > 0)
                    shot(Graph.get(), shown.back() ? QStringLiteral("graph-settings") : QStringLiteral("graph"));
            }
        }
        // The toggle reads its own caption: it must still turn in every language (the first
        // click after the start settles the caption).
        EXPECT_NE(shown[1], shown[2]);
        About->show();
        QTest::qWait(20);
        EXPECT_EQ(CutCaptions(About.get()), "") << "About";
        shot(About.get(), QStringLiteral("about"));
        // The audit trail, opened from the Fills window's Audit button: the day of this connection.
        Fills->ButtonAuditTrailClick();
        TFormAudit *audit = Fills->AuditWindow();
        ASSERT_NE(audit, nullptr);
        EXPECT_EQ(ClashingAccelerators(audit), "");
        EXPECT_GT(audit->ShownEvents().size(), 0u);
        for (const QSize size : sizes) {
            audit->resize(size);
            QTest::qWait(20);
            EXPECT_EQ(CutCaptions(audit), "") << "Audit trail at " << size.width();
            shot(audit, QStringLiteral("audit"));
        }
        audit->hide();
        {
            // The plant window, on a broker that is not there.
            TFormPlant plant({"tcp://127.0.0.1:1", "brimora-plant-test", "", "", "", "", ""},
                             QDir(Dir()).filePath(QStringLiteral("plant.sqlite")));
            plant.show();
            for (const QSize size : sizes) {
                plant.resize(size);
                QTest::qWait(20);
                EXPECT_EQ(CutCaptions(&plant), "") << "Plant at " << size.width();
                shot(&plant, QStringLiteral("plant"));
            }
            EXPECT_EQ(Child<QTableWidget>(&plant, "TablePlant")->horizontalHeaderItem(0)->text().toStdString(),
                      e.PlantMachine);
            EXPECT_EQ(ClashingAccelerators(&plant), "") << "Plant";
        }
        DestroyWindows();
        BackToEnglish();
    }
}

// What the program writes is the same in every language: the log, the fills file and the
// settings of a German run are those of an English run, byte for byte, times aside.
TEST_F(LanguageTest, FilesAreTheSameInEveryLanguage) {
    std::map<std::string, std::string> written[2];
    const char *languages[] = {"en", "de"};
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(UseLanguage(languages[run], {Translations}), QString());
        const QString folder = QDir(Dir()).filePath(QString::fromLatin1(languages[run]));
        ASSERT_TRUE(QDir().mkpath(folder));
        Create();
        Child<QLineEdit>(Fills.get(), "EditBatch")->setText("L-1");
        Child<QLineEdit>(Fills.get(), "EditArticle")->setText("Oil 1 l");
        Fills->BatchEdited();
        ConnectTo(QString::fromStdString(Machine->SlavePath()), folder, 100);
        sim::Machine::Options options;
        options.SelfCheck = 0;
        options.TakeOffSeconds = 0.5;
        options.FlowPerSecond = 2000;
        options.Seed = 5;
        sim::Machine machine(options);
        machine.WeightLimit = 250;
        std::string frames;
        sim::RunAutomaticFills(machine, 3, 0.02, [&](const std::string &frame, double) { frames += frame + "\r\n"; });
        Write(frames);
        const int64_t last = machine.ContainerNumber;
        ASSERT_TRUE(WaitUntil([&] { return ShownFrame().ContainerNumber == last; }, 10000));
        Pump(100);
        Disconnect();
        ASSERT_EQ(Main->SaveSettings(QDir(folder).filePath("Settings.ini")).Result, SettingsSave::Saved);
        ASSERT_EQ(Graph->SaveSettings(QDir(folder).filePath("Settings.ini")).Result, SettingsSave::Saved);
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            std::string text = ReadAll(QDir(folder).filePath(name));
            // A record chain holds the times of its saves: it is checked against its file instead.
            if (name.endsWith(".sha256")) {
                const QString of = QDir(folder).filePath(name.chopped(7));
                EXPECT_EQ(VerifyChain(ReadAll(of), text).Result, ChainVerdict::State::Intact) << name.toStdString();
                continue;
            }
            // Times aside: the rows' and fills' times, and the folder in the settings.
            text = QString::fromStdString(text)
                       .replace(QRegularExpression(
                                    QStringLiteral("\\d{4}[/-]\\d\\d[/-]\\d\\d[ T]\\d\\d:\\d\\d:\\d\\d\\.\\d+")),
                                QStringLiteral("TIME"))
                       .replace(folder, QStringLiteral("FOLDER"))
                       .replace(QRegularExpression(QStringLiteral("\\d{4}(-\\d\\d){5}")), QStringLiteral("STAMP"))
                       .toStdString();
            const QString kind = name.startsWith("audit-")       ? "audit"
                                 : name.endsWith("-fills.csv") ? "fills"
                                 : name.endsWith(".csv")       ? "log"
                                                               : name;
            written[run][kind.toStdString()] = text;
        }
        DestroyWindows();
        BackToEnglish();
    }
    ASSERT_EQ(written[0].size(), 4u) << "a log, a fills file, the audit trail and Settings.ini";
    for (const auto &[kind, text] : written[0]) {
        EXPECT_EQ(written[1][kind], text) << kind;
        EXPECT_EQ(text.find("Verbinden"), std::string::npos);
    }
    EXPECT_NE(written[0]["fills"].find("END TIME,CONTAINER NUMBER"), std::string::npos);
    EXPECT_NE(written[0]["Settings.ini"].find("SettingsCaption=\"Hide settings\""), std::string::npos);
}

// Counted texts take the language's plural form (French counts 0 as one), and decimals on screen
// its separator; English has its own singular. An aborted fill is named after the key that aborts it.
TEST_F(LanguageTest, CountsAndDecimalsInTheLanguage) {
    const struct {
        const char *Language;
        int Count;
        const char *Fills, *Decimal;
    } cases[] = {
        {"en", 1, ": 1 fill (0 aborted, 0 interrupted)", "2.5"},
        {"en", 2, ": 2 fills (0 aborted, 0 interrupted)", "2.5"},
        {"de", 1, ": 1 Füllung (abgebrochen: 0, unterbrochen: 0)", "2,5"},
        {"de", 0, ": 0 Füllungen (abgebrochen: 0, unterbrochen: 0)", "2,5"},
        {"fr", 0, " : 0 remplissage (interrompus : 0, écourtés : 0)", "2,5"},
        {"fr", 2, " : 2 remplissages (interrompus : 0, écourtés : 0)", "2,5"},
        {"es", 1, ": 1 llenado (interrumpidos: 0, incompletos: 0)", "2,5"},
        {"it", 3, ": 3 riempimenti (interrotti: 0, incompleti: 0)", "2,5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Language) + " " + std::to_string(c.Count));
        BackToEnglish();
        ASSERT_EQ(UseLanguage(c.Language, {Translations}), QString());
        EXPECT_EQ(QCoreApplication::translate("brimora::FillsReport", ": %n fills (%1 aborted, %2 interrupted)", nullptr,
                                              c.Count)
                      .arg(0)
                      .arg(0)
                      .toStdString(),
                  c.Fills);
        EXPECT_EQ(Fixed(2.5, 1).toStdString(), c.Decimal);
        EXPECT_EQ(ShownDecimal("1000.25").toStdString(), std::string("1000") + c.Decimal[1] + "25");
    }
    BackToEnglish();
    EXPECT_EQ(Fixed(1234.5, 1).toStdString(), "1234.5") << "no group separator";
}

// A graph caption an earlier version stored in the language of its day is read as the state it
// names, and shown in today's language; what is written back is English.
TEST_F(LanguageTest, ACaptionStoredTranslatedIsReadAsItsState) {
    const struct {
        const char *Language, *Stored, *Shown;
    } cases[] = {
        {"en", "Einstellungen an", "Show settings"},
        {"en", "Masquer", "Hide settings"},
        {"de", "Show settings", "Einstellungen an"},
        {"de", "Einstellungen aus", "Einstellungen aus"},
        {"en", "Something else", "Something else"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(UseLanguage(c.Language, {Translations}), QString());
        Create();
        const QString file = QDir(Dir()).filePath("Settings.ini");
        WriteText(file, QByteArray("[FormGraph]\r\nSettingsCaption=\"") + c.Stored + "\"\r\n");
        Graph->LoadSettings(file);
        EXPECT_EQ(Child<QPushButton>(Graph.get(), "BitBtnToggleSettings")->text(), QString::fromUtf8(c.Shown))
            << c.Stored;
        ASSERT_EQ(Graph->SaveSettings(file).Result, SettingsSave::Saved);
        const std::string saved = ReadAll(file);
        EXPECT_EQ(saved.find("Einstellungen"), std::string::npos) << saved;
        DestroyWindows();
        BackToEnglish();
    }
}

// The translations that ship are complete: every text the program shows has a finished
// translation in each language, and none is kept for a text the program no longer has.
TEST(TranslationsTest, EveryTextHasAFinishedTranslation) {
    QTemporaryDir work;
    const QDir source(QStringLiteral(BRIMORA_SOURCE_DIR));
    QStringList files = QDir(source.filePath(QStringLiteral("translations"))).entryList({QStringLiteral("*.ts")});
    // English's file holds only the plural forms of the counted texts.
    EXPECT_EQ(files, (QStringList{"brimora_de.ts", "brimora_en.ts", "brimora_es.ts", "brimora_fr.ts", "brimora_it.ts"}));
    for (const QString &name : files) {
        const bool pluralsOnly = name == QLatin1String("brimora_en.ts");
        const QString copy = work.filePath(name);
        ASSERT_TRUE(QFile::copy(source.filePath(QStringLiteral("translations/") + name), copy));
        QProcess lupdate;
        lupdate.setWorkingDirectory(source.path());
        QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                              QStringLiteral("-I"), QStringLiteral("."), QStringLiteral("core"), QStringLiteral("process"),
                              QStringLiteral("ui"), QStringLiteral("app"), QStringLiteral("-ts"), copy};
        if (pluralsOnly)
            arguments << QStringLiteral("-pluralonly");
        lupdate.start(QStringLiteral(BRIMORA_LUPDATE_PATH), arguments);
        ASSERT_TRUE(lupdate.waitForFinished(60000));
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        QStringList problems;
        for (const TsMessage &m : ReadTsMessages(file, error))
            if (!m.Type.isEmpty() || m.Text.trimmed().isEmpty() || m.Forms.contains(QString()))
                problems << QStringLiteral("%1: \"%2\" (%3)").arg(m.Context, m.Source, m.Type.isEmpty() ? "empty" : m.Type);
        EXPECT_EQ(error.toStdString(), "");
        EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "") << name.toStdString();
    }
}

// In English the windows and the report say exactly what `--fills` says, for every kind of line.
// Every text that is exactly a term of the glossary reads as the glossary says, in every language.
TEST(TranslationsTest, TheTranslationsKeepToTheGlossary) {
    const QDir source(QStringLiteral(BRIMORA_SOURCE_DIR));
    QFile glossary(source.filePath(QStringLiteral("translations/GLOSSARY.md")));
    ASSERT_TRUE(glossary.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList languages{"de", "es", "fr", "it"};
    struct Term {
        QString English;
        QStringList Contexts; // empty: any
        bool Other = false;   // the contexts no other row of this term names
        QStringList Words;    // in the order of `languages`
    };
    std::vector<Term> terms;
    for (const QString &line : QString::fromUtf8(glossary.readAll()).split(QLatin1Char('\n'))) {
        QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() != 8 || !line.startsWith(QLatin1Char('|')))
            continue;
        for (QString &cell : cells)
            cell = cell.trimmed();
        if (cells[1] == QLatin1String("English") || cells[1].startsWith(QLatin1Char('-')))
            continue;
        Term term{cells[1], {}, cells[2] == QLatin1String("other"), cells.mid(3, 4)};
        if (cells[2] != QLatin1String("any") && !term.Other)
            for (const QString &context : cells[2].split(QLatin1Char(',')))
                term.Contexts << context.trimmed();
        terms.push_back(term);
    }
    ASSERT_GE(terms.size(), 20u);
    auto applies = [&](const Term &term, const QString &context) {
        if (term.Other) {
            for (const Term &t : terms)
                if (t.English == term.English && t.Contexts.contains(context))
                    return false;
            return true;
        }
        return term.Contexts.isEmpty() || term.Contexts.contains(context);
    };
    for (int l = 0; l < languages.size(); ++l) {
        QFile file(source.filePath(QStringLiteral("translations/brimora_%1.ts").arg(languages[l])));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        QStringList wrong;
        for (const TsMessage &m : ReadTsMessages(file, error))
            for (const Term &term : terms)
                if (QString(m.Source).remove(QLatin1Char('&')) == term.English && applies(term, m.Context) &&
                    QString(m.Text).remove(QLatin1Char('&')) != term.Words[l])
                    wrong << QStringLiteral("%1 \"%2\": \"%3\", the glossary says \"%4\"")
                                 .arg(m.Context, m.Source, m.Text, term.Words[l]);
        EXPECT_EQ(error.toStdString(), "");
        EXPECT_EQ(wrong.join(QLatin1Char('\n')).toStdString(), "") << languages[l].toStdString();
    }
}

TEST(TranslationsTest, EnglishIsTheCommandLinesWords) {
    std::vector<std::vector<FillRecord>> batches;
    batches.push_back(BatchOfTwoTargets());
    std::vector<FillRecord> failing = BatchOfTwoTargets();
    for (FillRecord &f : failing)
        f.FinalNet -= 30; // below nominal and below - TNE, - 2 TNE
    batches.push_back(failing);
    std::vector<FillRecord> odd = {BatchOfTwoTargets().front()};
    odd.push_back(odd.front());
    odd.back().Units.clear(); // a unit not known
    odd.push_back(odd.front());
    odd.back().Target = 20000; // outside 5 g to 10 kg
    odd.push_back(odd.front());
    odd.back().Aborted = true; // a target of aborted fills only
    odd.back().Target = 300;
    batches.push_back(odd);
    std::vector<FillRecord> many;
    for (int i = 0; i < 45; ++i) {
        FillRecord f = BatchOfTwoTargets().front();
        f.FinalNet = f.Target - (i % 9 == 0 ? 40 : -2);
        many.push_back(f);
    }
    batches.push_back(many);
    for (const std::vector<FillRecord> &batch : batches) {
        BatchTally tally;
        for (const FillRecord &f : batch)
            tally.Add(f);
        EXPECT_EQ(FillCountsText(batch).toStdString(), tally.CountsLine());
        for (const TargetReport &t : ReportByTarget(batch)) {
            EXPECT_EQ(TargetLineText(t).toStdString(), t.Line());
            EXPECT_EQ(TargetVerdictText(t).toStdString(), t.Verdict());
        }
    }
}
