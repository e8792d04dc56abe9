/*
 * Checks that a reply channel settles its call exactly once. The first answer counts, later ones
 * are ignored, and a channel that is destroyed or overwritten unanswered delivers an error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/invocation.h"

namespace {

// Collects outcomes in the order they arrive. Its channels hold a pointer to it, so it must
// outlive them and stay in place.
struct recorder {
  std::vector<fw::result<nlohmann::json>> answers;
  fw::reply_channel channel() {
    return fw::reply_channel(
        [this](fw::result<nlohmann::json> outcome) { answers.push_back(std::move(outcome)); });
  }
};

TEST(ReplyChannel, DeliversTheFirstAnswerOnly) {
  recorder seen;
  {
    // The inner scope ends the channel before the count, so an extra answer from its destructor
    // would show.
    auto reply = seen.channel();
    reply.answer(nlohmann::json(7));
    reply.answer(fw::error{"late"});
    EXPECT_TRUE(reply.answered());
  }
  ASSERT_EQ(seen.answers.size(), 1u);
  EXPECT_EQ(seen.answers[0].value(), 7);
}

TEST(ReplyChannel, DroppedUnansweredRejectsTheCall) {
  recorder seen;
  {
    fw::invocation call{"get_auth_data", nlohmann::json::object(), "main", nullptr, seen.channel()};
  }
  ASSERT_EQ(seen.answers.size(), 1u);
  ASSERT_FALSE(seen.answers[0].ok());
  EXPECT_NE(seen.answers[0].failure().text.find("gave no answer"), std::string::npos);
}

TEST(ReplyChannel, MovingKeepsOneAnswer) {
  recorder seen;
  {
    auto first = seen.channel();
    // The emptied channels are destroyed too and must not report a missing answer.
    fw::reply_channel second(std::move(first));
    fw::reply_channel third = std::move(second);
    third.answer(nlohmann::json("done"));
  }
  ASSERT_EQ(seen.answers.size(), 1u);
  EXPECT_EQ(seen.answers[0].value(), "done");
}

TEST(ReplyChannel, OverwritingAnUnansweredChannelSettlesIt) {
  recorder first_seen, second_seen;
  auto kept = first_seen.channel();
  // Assigning drops the first call while it is open, which settles it with an error at once.
  kept = second_seen.channel();
  ASSERT_EQ(first_seen.answers.size(), 1u);
  EXPECT_FALSE(first_seen.answers[0].ok());
  kept.answer(nlohmann::json());
  ASSERT_EQ(second_seen.answers.size(), 1u);
  EXPECT_TRUE(second_seen.answers[0].ok());
}

}  // namespace
