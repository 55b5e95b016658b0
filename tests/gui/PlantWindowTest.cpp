/*
 * Checks the window's broker settings and what it publishes with them. The first test follows the
 * values from the dialog into the audit trail and the settings file, and from there into a second
 * window. The second starts from a ready settings file and compares what a subscriber receives
 * with the rows in the window's own log. That subscriber connects before the window does, so its
 * counts start at the first message.
 */
#include "core/AuditTrail.h"
#include "tests/support/Broker.h"
#include "tests/gui/ConsoleFixture.h"
#include "tests/support/WindowProbe.h"
#include "ui/UnitMqtt.h"

#include <QDialogButtonBox>
#include <set>

using namespace brimora;

// The plant broker set in the window: the dialog, its section of the settings file, and the
// frames and fills going out while the window logs.
class PlantWindowTest : public ConsoleTest {
protected:
    // Looked up on every use, because DestroyWindows and Create replace the main window and a
    // stored pointer would dangle.
    QWidget *Dialog() { return probe::MqttWindow(*Main); }
    template <class T> T *D(const char *name) { return Child<T>(Dialog(), name); }
    // Clicks OK as a user would, so the dialog's own checks run and may keep it open; callers look
    // at its visibility to learn the outcome.
    void Accept() { D<QDialogButtonBox>("ButtonBoxMqtt")->button(QDialogButtonBox::Ok)->click(); }
};

TEST_F(PlantWindowTest, TheDialogKeepsTheBrokerAndNeverThePassword) {
    Create();
    Button("ButtonMqtt")->click();
    ASSERT_TRUE(Dialog()->isVisible());
    D<QCheckBox>("CheckBoxMqttEnabled")->setChecked(true);
    // Each refused try has a single fault: first a wrong address with a good machine name, then a
    // good address with a slash in the name. The name is one level of the topics, as in
    // brimora/line-1/frame, and a slash would split it in two.
    D<QLineEdit>("EditMqttBroker")->setText("http://broker.plant");
    D<QLineEdit>("EditMqttMachine")->setText("line-1");
    Accept();
    EXPECT_TRUE(Dialog()->isVisible()) << "a wrong address is said, not taken";
    EXPECT_TRUE(D<QLabel>("LabelMqttState")->text().contains("is not a broker address"));
    D<QLineEdit>("EditMqttBroker")->setText("mqtts://broker.plant:8883");
    D<QLineEdit>("EditMqttMachine")->setText("line/1");
    Accept();
    EXPECT_TRUE(Dialog()->isVisible());
    D<QLineEdit>("EditMqttMachine")->setText("line-1");
    D<QLineEdit>("EditMqttUser")->setText("filler");
    D<QLineEdit>("EditMqttPasswordFile")->setText("/etc/brimora/mqtt-password");
    Accept();
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_TRUE(probe::BrokerShown(*Main).Enabled);
    // What the dialog changed is in the audit trail, key by key; refused tries are not.
    std::vector<std::string> changes;
    for (const QString &name : QDir(Dir()).entryList({"audit-*.csv"}))
        for (const AuditEvent &e : ReadAuditText(ReadText(QDir(Dir()).filePath(name)).toStdString()))
            if (e.Event == "setting" && e.Detail.rfind("Mqtt.", 0) == 0)
                changes.push_back(e.Detail + " " + e.Old + " -> " + e.New);
    // The double blank before an arrow is an empty old value: "Mqtt.Broker" + " " + "" + " -> "
    // and the new one. A recorded refusal would show up here as an extra line.
    EXPECT_EQ(changes, (std::vector<std::string>{"Mqtt.Enabled 0 -> -1", "Mqtt.Broker  -> mqtts://broker.plant:8883",
                                                 "Mqtt.MachineId  -> line-1", "Mqtt.User  -> filler",
                                                 "Mqtt.PasswordFile  -> /etc/brimora/mqtt-password"}));
    EXPECT_EQ(probe::BrokerShown(*Main).Broker, "mqtts://broker.plant:8883");

    ASSERT_EQ(Main->SaveSettings("Settings.ini").Result, SettingsSave::Saved);
    const QByteArray text = ReadText("Settings.ini");
    EXPECT_TRUE(text.contains("[Mqtt]\r\nEnabled=-1\r\nBroker=\"mqtts://broker.plant:8883\"\r\nMachineId=\"line-1\"\r\n"
                              "User=\"filler\"\r\nPasswordFile=\"/etc/brimora/mqtt-password\"\r\n"))
        << text.toStdString();
    // With the equals sign the search does not hit "PasswordFile=", which is expected in the file.
    EXPECT_FALSE(text.contains("Password=")) << text.toStdString();
    // The [Settings] keys come first, as they always did.
    EXPECT_LT(text.indexOf("[Settings]"), text.indexOf("[Mqtt]"));

    // A second window reads it back.
    DestroyWindows();
    Create();
    EXPECT_EQ(probe::BrokerShown(*Main).MachineId, "line-1");
    EXPECT_EQ(probe::BrokerShown(*Main).User, "filler");
}

TEST_F(PlantWindowTest, FramesAndFillsGoToTheBrokerAsTheyAreLogged) {
    QTemporaryDir brokerDir;
    Broker server(brokerDir.path().toStdString());
    ASSERT_TRUE(server.Start());
    // The wildcard takes in the status, frame and fill topics of this one machine.
    Subscriber consumer(server.Address(), "brimora/line-1/#");
    ASSERT_TRUE(consumer.Connect());
    WriteText("Settings.ini",
              QByteArray("[Mqtt]\r\nEnabled=-1\r\nBroker=") + server.Url().c_str() + "\r\nMachineId=line-1\r\n");
    Connect(50);
    EXPECT_FALSE(Button("ButtonMqtt")->isEnabled()) << "taken at connect, like the other settings";
    ASSERT_TRUE(WaitUntil([&] { return !consumer.Payloads("brimora/line-1/status").empty(); }, 10000));
    EXPECT_EQ(consumer.Payloads("brimora/line-1/status").back(), "online");

    // Containers 1..200, and one manual fill: started, filling, stopped by hand at 480.
    SendContainers(1, 200);
    FrameFields f;
    f.Container = 201;
    f.Weight = 480;
    // Three frames with the same container and weight, only the status moving on, so the log gets
    // 200 + 3 = 203 rows but just one fill.
    for (const long long status : {1, 2, 3}) {
        f.FillStatus = status;
        Send(f.Line());
    }
    WaitForContainer(201);
    Disconnect();
    // Delivery through the broker may lag behind the window's disconnect, so the count is waited
    // for.
    ASSERT_TRUE(WaitUntil([&] { return consumer.Payloads("brimora/line-1/frame").size() >= 203; }, 10000))
        << consumer.Payloads("brimora/line-1/frame").size();
    const auto frames = consumer.Payloads("brimora/line-1/frame");
    std::set<std::string> sequences;
    for (size_t i = 0; i < frames.size(); ++i) {
        sequences.insert(JsonField(frames[i], "seq"));
        // Frame 0 carries container 1 and frame 199 carries 200; the last three all carry 201 and
        // do not follow this rule.
        if (i < 200) {
            EXPECT_EQ(JsonField(frames[i], "ContainerNumber"), std::to_string(i + 1));
        }
    }
    // A set drops repeats, so 203 entries mean 203 different sequence numbers, though three frames
    // share a container.
    EXPECT_EQ(sequences.size(), 203u);
    EXPECT_EQ(CsvContent().count("\r\n"), 204) << "the header and every row";
    ASSERT_TRUE(WaitUntil([&] { return !consumer.Payloads("brimora/line-1/fill").empty(); }, 10000));
    const std::string fill = consumer.Payloads("brimora/line-1/fill").front();
    EXPECT_EQ(JsonField(fill, "Container"), "201");
    EXPECT_EQ(JsonField(fill, "Kind"), "Manual");
    EXPECT_EQ(JsonField(fill, "NetAtStop"), "480");

    // The window goes; "offline" is said on the way out.
    DestroyWindows();
    // The list cannot be empty here, as "online" was received earlier, so back() is valid on the
    // first try.
    ASSERT_TRUE(WaitUntil([&] { return consumer.Payloads("brimora/line-1/status").back() == "offline"; }, 10000));
}
