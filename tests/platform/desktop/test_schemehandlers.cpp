// Whether a URL scheme has an application, by the freedesktop files in
// folders the test writes itself.

#include "platform/desktop/schemehandlerlookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SchemeHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char *dir : {"config", "sysconfig", "data/applications", "sysdata/applications"})
            QDir().mkpath(path(dir));
    }

    QString path(const QString &relative) const { return root.path() + QLatin1Char('/') + relative; }

    void write(const QString &relative, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void app(const QString &relative, const QByteArray &mimeTypes, const QByteArray &extra = {})
    {
        write(relative, "[Desktop Entry]\nType=Application\nName=App\nExec=app %u\nMimeType=" + mimeTypes + "\n"
                            + extra);
    }

    XdgSchemeHandlerLookup lookup() const
    {
        return XdgSchemeHandlerLookup({{path("config"), path("sysconfig")}, {path("data"), path("sysdata")}});
    }

    QTemporaryDir root;
};

TEST_F(SchemeHandlerTest, DefaultsAssociationsCachesAndDeclaredTypes)
{
    // A default in the user's list wins over the system's.
    app("data/applications/mail.desktop", "");
    app("sysdata/applications/othermail.desktop", "");
    write("sysconfig/mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=othermail.desktop\n");
    write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=gone.desktop;mail.desktop;\n"
                                  "[Added Associations]\nx-scheme-handler/tel=othermail.desktop\n");
    EXPECT_EQ(lookup().handlerFor("mailto"), "mail.desktop");
    EXPECT_EQ(lookup().handlerFor("MAILTO"), "mail.desktop") << "schemes compare without case";
    EXPECT_EQ(lookup().handlerFor("tel"), "othermail.desktop");

    // A declared type through the cache of a folder.
    app("sysdata/applications/maps.desktop", "x-scheme-handler/geo;");
    write("sysdata/applications/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/geo=maps.desktop;\n");
    EXPECT_TRUE(lookup().hasHandler("geo"));

    // Without a cache the desktop files themselves; a nested file's id has a dash.
    app("data/applications/vendor/chat.desktop", "x-scheme-handler/xmpp;x-scheme-handler/irc");
    EXPECT_EQ(lookup().handlerFor("xmpp"), "vendor-chat.desktop");
    write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/irc=vendor-chat.desktop\n");
    EXPECT_EQ(lookup().handlerFor("irc"), "vendor-chat.desktop");

    EXPECT_FALSE(lookup().hasHandler("comgooglemaps"));
}

TEST_F(SchemeHandlerTest, RemovedHiddenMissingAndMalformedCountForNothing)
{
    app("sysdata/applications/maps.desktop", "x-scheme-handler/geo;");
    write("config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/geo=maps.desktop\n");
    EXPECT_FALSE(lookup().hasHandler("geo")) << "the user removed the association";

    app("data/applications/hidden.desktop", "x-scheme-handler/hide;", "Hidden=true\n");
    EXPECT_FALSE(lookup().hasHandler("hide"));

    write("data/applications/noexec.desktop", "[Desktop Entry]\nName=X\nMimeType=x-scheme-handler/noexec;\n");
    EXPECT_FALSE(lookup().hasHandler("noexec"));

    // A default naming a path or a file that is not there.
    write("sysconfig/mimeapps.list", "[Default Applications]\nx-scheme-handler/ssh=../../etc/passwd.desktop;"
                                     "missing.desktop\n");
    EXPECT_FALSE(lookup().hasHandler("ssh"));

    for (const char *scheme : {"", "1abc", "a b", "ab/c", "x-scheme-handler/../x", "é"})
        EXPECT_FALSE(XdgSchemeHandlerLookup::isWellFormedScheme(QString::fromUtf8(scheme))) << scheme;
    for (const char *scheme : {"a", "plovik3", "plovik-x-callback", "svn+ssh", "web.cal"})
        EXPECT_TRUE(XdgSchemeHandlerLookup::isWellFormedScheme(QString::fromUtf8(scheme))) << scheme;
}

TEST_F(SchemeHandlerTest, OversizedAndDamagedFilesAreSkipped)
{
    write("config/mimeapps.list", QByteArray(2 * 1024 * 1024, 'x'));
    write("sysconfig/mimeapps.list", QByteArray("\0\0[Default Applications\n=\n==\n", 30));
    app("sysdata/applications/maps.desktop", "x-scheme-handler/geo;");
    EXPECT_TRUE(lookup().hasHandler("geo"));
}

} // namespace
