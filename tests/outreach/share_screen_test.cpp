/*
 * Checks what a share request carries and what the player is told about its outcome. The fixture
 * replaces the screen capture with one that writes a numbered line of text, and requests are
 * recorded, so a test can tell which picture was shared. A share call only starts the work; the
 * tests let one frame pass before they look at the requests, the log or the result label.
 */
#include "outreach/share_screen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/debug_log.h"
#include "platform/temp_folder.h"
#include "platform/ui/widgets.h"
#include "shell/shell_test_support.h"

namespace zalvoria {
namespace {

class ShareScreenTest : public testing::ShellTest {
protected:
    ShareScreenTest() {
        services.folders.temporary = folder.path;
        // Each picture of the screen says which one it is.
        services.captureScreen = [this](const std::filesystem::path& file, std::string&) {
            // Truncating makes a later picture replace an earlier one under the same name, so the
            // text left in the file is that of the last capture.
            std::ofstream(file, std::ios::trunc) << "picture " << ++pictures;
            return true;
        };
        GameObject& o = world().Create("Share");
        share = &o.AddComponent<ShareScreen>();
        share->urlGameAndroid = "https://play.example.org/zalvoria";
        share->textShareResult = Ref<TextLabel>(o.AddComponent<TextLabel>());
    }

    std::string FileText(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing::TempFolder folder;
    int pictures = 0;
    ShareScreen* share = nullptr;
};

TEST_F(ShareScreenTest, TwoScreenshotSharesInARowLeaveOneFileHoldingTheSecondPicture) {
    share->ShareScreenshot();
    // No capture has run when the call returns; the frame that follows takes the picture.
    EXPECT_EQ(pictures, 0) << "the picture waits for the end of the frame";
    Frames(1);
    share->ShareScreenshot();
    Frames(1);
    ASSERT_EQ(shares->requests().size(), 2u);
    const ShareRequest& second = shares->requests()[1];
    EXPECT_EQ(second.file, folder.path / "shared img.png");
    EXPECT_EQ(second.subject, "Zalvoria");
    EXPECT_EQ(second.title, "Zalvoria");
    EXPECT_TRUE(second.text.empty());
    int files = 0;
    // Counting the folder catches a second picture saved under another name, which reading the
    // expected file alone would miss.
    for (auto& entry : std::filesystem::directory_iterator(folder.path)) {
        files += entry.is_regular_file();
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(FileText(folder.path / "shared img.png"), "picture 2");
    EXPECT_TRUE(debugLog().Contains("Share result: Shared, selected app: recorder"));
    EXPECT_EQ(share->textShareResult->text, "Shared.") << "the player is told";
}

TEST_F(ShareScreenTest, TheInvitationCarriesNoFileOnlyTheSubjectTextAndLink) {
    share->ShareThisGame();
    Frames(1);
    ASSERT_EQ(shares->requests().size(), 1u);
    const ShareRequest& invitation = shares->requests()[0];
    EXPECT_TRUE(invitation.file.empty());
    EXPECT_EQ(invitation.subject, "Zalvoria");
    EXPECT_EQ(invitation.text,
              "Banyaknya soalan Hasil Tolak untuk dijadikan latihan. Jom download aplikasi ini "
              "untuk anak-anak di ");
    EXPECT_EQ(invitation.link, "https://play.example.org/zalvoria");
    // The invitation goes out without the screen ever being captured.
    EXPECT_EQ(pictures, 0);
}

TEST_F(ShareScreenTest, ANotSharedAnswerOrAPictureThatCannotBeTakenOnlySaysSo) {
    // Sets the reply the recorder gives to the next share. The log gets the result and the app,
    // while the label shows the player only the message.
    shares->answer = {ShareResult::notShared, "Clipboard", "The invitation could not be copied."};
    share->ShareThisGame();
    Frames(1);
    EXPECT_TRUE(debugLog().Contains("Share result: NotShared, selected app: Clipboard"));
    EXPECT_EQ(share->textShareResult->text, "The invitation could not be copied.");

    // From here the capture fails and gives its reason, so the share has to stop before a request
    // is made.
    services.captureScreen = [](const std::filesystem::path&, std::string& error) {
        error = "no renderer";
        return false;
    };
    share->ShareScreenshot();
    Frames(1);
    // The one request is the invitation from the first half of this test.
    EXPECT_EQ(shares->requests().size(), 1u) << "nothing to share";
    EXPECT_TRUE(debugLog().Contains("no renderer"));
}

}  // namespace
}  // namespace zalvoria
