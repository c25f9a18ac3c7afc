#include <gtest/gtest.h>

#include <cstring>

#include "platform/linux/sway/I3IpcMessage.h"

namespace olvane::platform::os {
namespace {

TEST(I3IpcMessage, MessagesComeWholeWhateverPiecesTheBytesComeIn) {
    const auto bytes = I3IpcMessage::encode(I3IpcMessage::kGetTree, R"({"a":1})") +
                       I3IpcMessage::encode(I3IpcMessage::kWindowEvent, "") +
                       I3IpcMessage::encode(I3IpcMessage::kRunCommand, "[]");
    EXPECT_EQ(bytes.substr(0, 6), "i3-ipc");
    I3IpcReader reader;
    std::vector<I3IpcMessage> messages;
    for (const char byte : bytes) {
        reader.add(std::string_view(&byte, 1));
        while (auto message = reader.next()) {
            messages.push_back(*message);
        }
    }
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, I3IpcMessage::kGetTree);
    EXPECT_EQ(messages[0].payload, R"({"a":1})");
    EXPECT_TRUE(messages[1].isEvent());
    EXPECT_EQ(messages[1].payload, "");
    EXPECT_FALSE(messages[2].isEvent());
    EXPECT_FALSE(reader.failed());
}

TEST(I3IpcMessage, BytesThatAreNoMessageStopTheReader) {
    I3IpcReader wrongMagic;
    auto wrong = I3IpcMessage::encode(I3IpcMessage::kGetTree, "{}");
    wrong[1] = '4';
    wrongMagic.add(wrong);
    EXPECT_FALSE(wrongMagic.next());
    EXPECT_TRUE(wrongMagic.failed());

    // A length beyond any tree is refused before its bytes come.
    auto huge = I3IpcMessage::encode(I3IpcMessage::kGetTree, "");
    const std::uint32_t length = I3IpcMessage::kMaxPayload + 1;
    std::memcpy(huge.data() + 6, &length, sizeof length);
    I3IpcReader tooLong;
    tooLong.add(huge);
    EXPECT_FALSE(tooLong.next());
    EXPECT_TRUE(tooLong.failed());
    tooLong.add(I3IpcMessage::encode(I3IpcMessage::kGetTree, "{}"));
    EXPECT_FALSE(tooLong.next());
}

}  // namespace
}  // namespace olvane::platform::os
