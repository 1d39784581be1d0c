#include "net/UrlReads.h"
#include "net/CloudLink.h"
#include "net/Services.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

using namespace vorlane;

namespace {

class UrlReads : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(served.isValid());
        payload.resize(300000);
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 7 + i / 251);
        ASSERT_TRUE(test::WriteFile(served.filePath("song.mp3"), payload));
        server = std::make_unique<test::HttpServer>(served.path());
        ASSERT_TRUE(server->Ok());
    }

    QTemporaryDir served;
    QTemporaryDir local;
    QByteArray payload;
    std::unique_ptr<test::HttpServer> server;
};

} // namespace

TEST_F(UrlReads, SizeFromContentLengthOrZero)
{
    EXPECT_EQ(GetUrlSize(server->Url("song.mp3")), payload.size());
    EXPECT_EQ(GetUrlSize(server->Url("redirect/song.mp3")), payload.size());
    EXPECT_EQ(GetUrlSize(server->Url("nolength/song.mp3")), 0);
    EXPECT_EQ(GetUrlSize(server->Url("missing.mp3")), 0); // not the size of the error page
    EXPECT_EQ(GetUrlSize(QString()), 0);
    const QStringList requests = server->Requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests.first().contains(" GetUrlSize")) << requests.first().toStdString();
}

TEST_F(UrlReads, DownloadWritesTheWholeFileWithTheAgent)
{
    const QString target = local.filePath("copy.mp3");
    ASSERT_TRUE(DownloadUrlToFile(server->Url("redirect/song.mp3"), target, "VL4"));
    EXPECT_EQ(test::ReadFile(target), payload);
    ASSERT_TRUE(DownloadUrlToFile(server->Url("nolength/song.mp3?chunk=40000"), target, "VL4"));
    EXPECT_EQ(test::ReadFile(target), payload);
    EXPECT_TRUE(server->Requests().first().contains(" VL4"));
}

TEST_F(UrlReads, FailedDownloadsLeaveTheOldFile)
{
    const QString target = local.filePath("cached.txt");
    ASSERT_TRUE(test::WriteFile(target, "old cache"));
    EXPECT_FALSE(DownloadUrlToFile(server->Url("missing.mp3"), target, "VL4"));
    EXPECT_FALSE(DownloadUrlToFile(QStringLiteral("http://127.0.0.1:1/x"), target, "VL4"));

    // A transfer cut off half-way.
    std::atomic<bool> cancel{false};
    bool result = true;
    std::thread reader([&] {
        result = DownloadUrlToFile(server->Url("slow/song.mp3?chunk=10000&delay=0.05"), target,
                                   "VL4", &cancel);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel = true;
    reader.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(test::ReadFile(target), QByteArray("old cache"));

    // A folder that cannot take the file.
    EXPECT_FALSE(
        DownloadUrlToFile(server->Url("song.mp3"), local.filePath("no/such/dir/x"), "VL4"));
}

TEST_F(UrlReads, DownloadsStopAtTheLimit)
{
    const QString target = local.filePath("cached.txt");
    ASSERT_TRUE(test::WriteFile(target, "old cache"));
    std::atomic<int64_t> received{0}, expected{0};
    TTransferControl control{nullptr, 100000, &received, &expected};
    EXPECT_EQ(DownloadUrl(server->Url("song.mp3"), target, "VL4", control), TReadResult::TooLarge);
    EXPECT_EQ(DownloadUrl(server->Url("nolength/song.mp3"), target, "VL4", control),
              TReadResult::TooLarge);
    EXPECT_EQ(test::ReadFile(target), QByteArray("old cache"));
    control.MaxBytes = payload.size();
    EXPECT_EQ(DownloadUrl(server->Url("song.mp3"), target, "VL4", control), TReadResult::Done);
    EXPECT_EQ(received.load(), payload.size());
    EXPECT_EQ(expected.load(), payload.size());
    EXPECT_EQ(DownloadUrl(server->Url("missing.mp3"), target, "VL4"), TReadResult::Unreachable);
}

TEST(UrlReadsFtp, SizeOfAnFtpFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(test::WriteFile(root.filePath("a.mp3"), QByteArray(4321, 'a')));
    test::FtpServer ftp(root.path(), "user", "secret");
    ASSERT_TRUE(ftp.Ok());
    const QString base = QStringLiteral("ftp://user:secret@127.0.0.1:%1/").arg(ftp.Port());
    EXPECT_EQ(GetUrlSize(base + "a.mp3"), 4321);
    EXPECT_EQ(GetUrlSize(base + "missing.mp3"), 0);
    QTemporaryDir local;
    ASSERT_TRUE(DownloadUrlToFile(base + "a.mp3", local.filePath("a.mp3"), "VL4"));
    EXPECT_EQ(QFileInfo(local.filePath("a.mp3")).size(), 4321);
}

TEST(CloudLink, RefererOnlyForTheCloudHost)
{
    // The one-argument forms, which every network read uses, follow the services in force.
    TServices s;
    s.CloudDownloadHost = "dl.vorlanecloud.net";
    s.CloudWebHost = "vorlanecloud.net";
    ConfigureServices(s);
    const QString cloud = QStringLiteral("https://dl.vorlanecloud.net/get/AbC/x/song.mp3?k=1");
    EXPECT_TRUE(IsCloudAddress(cloud));
    EXPECT_EQ(CloudRefererLine(cloud),
              QStringLiteral("Referer: https://vorlanecloud.net/public/AbC/x/song.mp3?k=1"));
    EXPECT_EQ(StreamRequestText(cloud), cloud + "\r\n" + CloudRefererLine(cloud) + "\r\n");
    const QString other = QStringLiteral("http://example.invalid/get/a.mp3");
    EXPECT_TRUE(CloudRefererLine(other).isEmpty());
    EXPECT_EQ(StreamRequestText(other), other);
    ConfigureServices({});
    EXPECT_FALSE(IsCloudAddress(cloud));
}

TEST(CloudLink, ListDisplayName)
{
    EXPECT_EQ(ListDisplayName(QStringLiteral("http://h/lists/Rock.txt")), QStringLiteral("Rock"));
    EXPECT_EQ(ListDisplayName(QStringLiteral("http://h/lists/")), QString());
    EXPECT_EQ(ListDisplayName(QStringLiteral("nolist")), QString());
    EXPECT_EQ(ListDisplayName(QStringLiteral("http://h/a.txt.b.txt")), QStringLiteral("a.b.txt"));
}
