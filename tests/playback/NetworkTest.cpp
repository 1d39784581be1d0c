// Network sources against the tests' HTTP server on 127.0.0.1: playing while downloading, the
// cache file, live streams without a length, and recording.

#include "playback/Player.h"
#include "playback/engine/Stream.h"
#include "tests/playback/Media.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

using namespace vorlane;
using namespace vorlane::test;

namespace {

class Network : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root_ = new QTemporaryDir;
        MakeMedia(root_->filePath("song.mp3"),
                  TestSignal(6.0) + QStringList{"-c:a", "libmp3lame", "-b:a", "128k"});
        server_ = new HttpServer(root_->path());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        delete root_;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server_->Ok());
        player_.Init(engine::OutputKind::Null);
        player_.SetProgramDir(home_.path());
    }
    // Opens server path `path` as a catalogue entry: the folder part carries the scheme.
    bool Open(const QString &path)
    {
        const QString url = server_->Url(path);
        const qsizetype slash = url.lastIndexOf(u'/');
        TFileName f;
        f.DirName = url.left(slash + 1);
        f.FileName = url.mid(slash + 1);
        return player_.OpenFile(f);
    }
    void PullMs(int ms)
    {
        engine::Stream *s = player_.Channel();
        ASSERT_TRUE(s);
        std::vector<float> buf(static_cast<size_t>(s->Rate()) * ms / 1000 * s->Channels());
        s->Pull(buf.data(), static_cast<int>(buf.size() / s->Channels()));
    }
    static QByteArray Song() { return ReadFile(root_->filePath("song.mp3")); }
    static QTemporaryDir *root_;
    static HttpServer *server_;
    QTemporaryDir home_;
    TPlayer player_;
};

QTemporaryDir *Network::root_ = nullptr;
HttpServer *Network::server_ = nullptr;

TEST_F(Network, PlaysWhileDownloadingAndCachesTheFile)
{
    // About 100 KB in 8 KB pieces every 0.1 s: the download takes over a second.
    ASSERT_TRUE(Open("slow/song.mp3?chunk=8192&delay=0.1"));
    ASSERT_TRUE(player_.Play());
    PullMs(500);
    player_.Refresh();
    const qint64 early = player_.vStreamFileSize;
    EXPECT_LT(early, Song().size()) << "sound before the download ended";
    EXPECT_FALSE(player_.DownloadCompleted);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d\\\\00:00\\\\\\d{1,2}%$"))
                    .match(player_.GetTime())
                    .hasMatch())
        << player_.GetTime().toStdString();
    EXPECT_GT(player_.vProgress, 0);
    EXPECT_LT(player_.vProgress, 100);

    for (int i = 0; i < 100 && !player_.DownloadCompleted; ++i)
        QThread::msleep(50);
    ASSERT_TRUE(player_.DownloadCompleted);
    player_.Refresh();
    EXPECT_EQ(player_.vStreamFileSize, Song().size());
    EXPECT_EQ(player_.vProgress, 100);
    EXPECT_EQ(ReadFile(home_.filePath("VL4Conf/Cache/temp.mp3")), Song());
    EXPECT_EQ(player_.GetTime(), "00:06\\00:00");
    EXPECT_NEAR(player_.BitRate(), 128, 4);
    // Now that everything is there, a seek to the middle works.
    PullMs(100);
    player_.ChangePosition(44100 * 4 * 3);
    player_.Refresh();
    EXPECT_EQ(player_.GetPosition(), 44100 * 4 * 3);
}

TEST_F(Network, WithoutALengthItIsALiveStream)
{
    ASSERT_TRUE(Open("nolength/song.mp3?chunk=16384&delay=0.05"));
    ASSERT_TRUE(player_.Play());
    PullMs(1200);
    player_.Refresh();
    EXPECT_EQ(player_.GetSize(), 0);
    EXPECT_EQ(player_.GetTime(), "00:01") << "only the elapsed time";
    EXPECT_EQ(player_.BitRate(), 0);
    EXPECT_FALSE(player_.Channel()->SetPosition(0)) << "a live stream cannot seek";
}

TEST_F(Network, RecordingKeepsExactlyTheBytesInBetween)
{
    QTemporaryDir dest;
    ASSERT_TRUE(Open("nolength/song.mp3?chunk=4096&delay=0.05"));
    ASSERT_TRUE(player_.Play());
    QThread::msleep(300);
    const qint64 before = player_.Channel()->GetSource().Downloaded();
    ASSERT_TRUE(player_.StartRecording(dest.path()));
    EXPECT_TRUE(player_.Recording());
    EXPECT_EQ(QDir(dest.path()).entryList({"*.mp3.part"}, QDir::Files).size(), 1);
    QThread::msleep(400);
    const QString final = dest.filePath("07_12_26-23_55_01.mp3");
    EXPECT_EQ(player_.StopRecording(final), final);
    const qint64 after = player_.Channel()->GetSource().Downloaded();
    EXPECT_FALSE(player_.Recording());
    EXPECT_TRUE(QDir(dest.path()).entryList({"*.part"}, QDir::Files).isEmpty());

    const QByteArray got = ReadFile(final);
    ASSERT_FALSE(got.isEmpty());
    const qsizetype at = Song().indexOf(got);
    ASSERT_GE(at, 0) << "one unbroken piece of the stream";
    EXPECT_GE(at, before);
    EXPECT_LE(at + got.size(), after);
    EXPECT_GE(got.size(), after - before - 2 * 4096) << "every block between start and stop";
}

TEST_F(Network, OpeningAnotherEntryEndsTheRecording)
{
    QTemporaryDir dest;
    ASSERT_TRUE(Open("nolength/song.mp3?chunk=4096&delay=0.05"));
    ASSERT_TRUE(player_.Play());
    ASSERT_TRUE(player_.StartRecording(dest.path()));
    QThread::msleep(300);
    ASSERT_TRUE(Open("song.mp3"));
    EXPECT_FALSE(player_.Recording());
    EXPECT_TRUE(player_.LastRecording().endsWith(".mp3"));
    EXPECT_GT(ReadFile(player_.LastRecording()).size(), 0);
}

TEST_F(Network, MissingAddressesDoNotOpen)
{
    EXPECT_FALSE(Open("no-such-file.mp3"));
    EXPECT_FALSE(Open("status/500"));
    EXPECT_EQ(player_.Channel(), nullptr);
    EXPECT_FALSE(player_.DownloadCompleted) << "a failed download is not a complete one";
    TFileName unknown;
    unknown.DirName = server_->Url("");
    unknown.FileName = "song.xyz";
    EXPECT_FALSE(player_.OpenFile(unknown));
}

} // namespace

namespace {

TEST_F(Network, SeekAheadOfTheDownloadWaitsForTheBytes)
{
    ASSERT_TRUE(Open("slow/song.mp3?chunk=8192&delay=0.1"));
    ASSERT_TRUE(player_.Play());
    PullMs(200);
    player_.Refresh();
    ASSERT_LT(player_.vStreamFileSize, Song().size() / 2);
    player_.ChangePosition(44100 * 4 * 5); // 5 s of 6: not downloaded yet
    player_.Refresh();
    EXPECT_EQ(player_.GetPosition(), 44100 * 4 * 5);
    EXPECT_GT(player_.vStreamFileSize, Song().size() * 3 / 4);
    PullMs(300);
    player_.Refresh();
    EXPECT_GT(player_.GetPosition(), 44100 * 4 * 5);
}

} // namespace

namespace {

TEST_F(Network, HeaderLinesAfterTheAddressGoWithTheRequest)
{
    QString error;
    auto src = engine::Source::OpenUrl(
        server_->Url("song.mp3") + "\r\nUser-Agent: VorlaneTest/1\r\n", {}, &error);
    ASSERT_TRUE(src) << error.toStdString();
    EXPECT_EQ(src->Rate(), 44100);
    bool seen = false;
    for (const QString &line : server_->Requests())
        seen = seen || (line.startsWith("GET /song.mp3") && line.contains("VorlaneTest/1"));
    EXPECT_TRUE(seen);
}

TEST_F(Network, FtpAddressesPlayToo)
{
    FtpServer ftp(root_->path(), "user", "secret");
    ASSERT_TRUE(ftp.Ok());
    TFileName f;
    f.DirName = QStringLiteral("ftp://user:secret@127.0.0.1:%1/").arg(ftp.Port());
    f.FileName = "song.mp3";
    ASSERT_TRUE(player_.OpenFile(f));
    ASSERT_TRUE(player_.Play());
    for (int i = 0; i < 100 && !player_.DownloadCompleted; ++i)
        QThread::msleep(50);
    EXPECT_TRUE(player_.DownloadCompleted);
    EXPECT_EQ(ReadFile(home_.filePath("VL4Conf/Cache/temp.mp3")), Song());
    PullMs(500);
    player_.Refresh();
    EXPECT_EQ(player_.GetTime(), "00:06\\00:00");
}

} // namespace

namespace {

TEST_F(Network, AnAddressWithoutExtensionCachesAsTemp)
{
    QFile::copy(root_->filePath("song.mp3"), root_->filePath("radio"));
    ASSERT_TRUE(Open("radio"));
    EXPECT_EQ(player_.StreamExt(), "");
    for (int i = 0; i < 100 && !player_.DownloadCompleted; ++i)
        QThread::msleep(50);
    ASSERT_TRUE(player_.DownloadCompleted);
    EXPECT_EQ(ReadFile(home_.filePath("VL4Conf/Cache/temp")), Song());
    player_.Stop();
    player_.DeleteTempFiles();
    EXPECT_FALSE(QFile::exists(home_.filePath("VL4Conf/Cache/temp")));
}

} // namespace

namespace {

TEST_F(Network, APlaylistAddressPlaysItsFirstStream)
{
    ASSERT_TRUE(WriteFile(root_->filePath("radio.m3u"),
                          "#EXTM3U\r\n#EXTINF:-1,Test radio\r\n" +
                              server_->Url("nolength/song.mp3?chunk=16384&delay=0.05").toUtf8() +
                              "\r\n"));
    ASSERT_TRUE(Open("radio.m3u"));
    ASSERT_TRUE(player_.Play());
    PullMs(500);
    player_.Refresh();
    EXPECT_EQ(player_.GetSize(), 0) << "the listed stream is live";
    EXPECT_GT(player_.GetPosition(), 0);
    ASSERT_TRUE(WriteFile(root_->filePath("empty.m3u"), "#EXTM3U\r\n"));
    EXPECT_FALSE(Open("empty.m3u"));
}

} // namespace
