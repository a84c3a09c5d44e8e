// The file: address handed to the desktop: it must lead to the path's real bytes.
#include "platform/text/local_file_url.h"
#include "platform/text/local_path.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(LocalFileUrl, CarriesThePathsBytes) {
    const struct {
        QByteArray path;
        QString address;
    } cases[] = {
        {"/srv/R\xc3\xa9union", "file:///srv/R%C3%A9union"},
        {"/srv/R\xe9union", "file:///srv/R%E9union"},
        {"/srv/50% R\xe9union #1?/b", "file:///srv/50%25%20R%E9union%20%231%3F/b"},
        {"R\xe9union", "file:R%E9union"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localFileUrl(fromLocalPath(c.path)).toString(QUrl::FullyEncoded), c.address) << c.path.toStdString();
}

}  // namespace
