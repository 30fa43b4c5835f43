/*
 * Checks the current session through the public calls: what sign-in publishes, what a refused
 * sign-in leaves alone, and that a snapshot outlives its replacement. The last test runs one
 * writer against four readers to show that the fields of a session come from a single sign-in.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ZelAuth/Control.h"
#include "ZelAuth/UserSession.h"

namespace zel {
namespace {

class UserSessionTest : public ::testing::Test {
protected:
    // The current session is shared by the whole process, so it is cleared on both sides of a
    // test; otherwise one test's session would show up in the next.
    void SetUp() override { auth::SignOut(); }
    void TearDown() override { auth::SignOut(); }
};

TEST_F(UserSessionTest, NobodyIsSignedInAfterSignOut) {
    EXPECT_EQ(UserSession::GetInstance(), nullptr);
}

TEST_F(UserSessionTest, SignInMakesTheSessionCurrent) {
    ASSERT_TRUE(auth::SignIn(L"session-1", L"account-1", L"token-1", L"张三"));
    const std::shared_ptr<UserSession> session = UserSession::GetInstance();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetId(), L"session-1");
    EXPECT_EQ(session->GetAccountId(), L"account-1");
    EXPECT_EQ(session->GetAccessToken(), L"token-1");
    EXPECT_EQ(session->GetDisplayName(), L"张三");
}

TEST_F(UserSessionTest, SigningInAgainReplacesAndOldSnapshotsStayIntact) {
    ASSERT_TRUE(auth::SignIn(L"s1", L"a1", L"t1", L"one"));
    // This pointer keeps the first session alive once the store has dropped it, which the checks
    // after the sign-out rely on.
    const std::shared_ptr<UserSession> before = UserSession::GetInstance();
    ASSERT_TRUE(auth::SignIn(L"s2", L"a2", L"t2", L"two"));
    EXPECT_EQ(UserSession::GetInstance()->GetId(), L"s2");
    auth::SignOut();
    EXPECT_EQ(UserSession::GetInstance(), nullptr);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetId(), L"s1");
    EXPECT_EQ(before->GetAccountId(), L"a1");
}

TEST_F(UserSessionTest, SignInWithoutIdsIsRefusedAndChangesNothing) {
    // The empty display name is deliberate input: only the two ids are required.
    ASSERT_TRUE(auth::SignIn(L"s1", L"a1", L"t1", L""));
    EXPECT_FALSE(auth::SignIn(L"", L"a2", L"t2", L"x"));
    EXPECT_FALSE(auth::SignIn(L"s3", L"", L"t3", L"x"));
    ASSERT_NE(UserSession::GetInstance(), nullptr);
    EXPECT_EQ(UserSession::GetInstance()->GetId(), L"s1");
}

TEST_F(UserSessionTest, ReadersSeeNoSessionOrAWholeOneWhileTheHostSignsInAndOut) {
    constexpr int kRounds = 2000;
    std::atomic<bool> running{true};
    std::atomic<int> mixed{0};
    std::thread host([&] {
        for (int i = 0; i < kRounds; ++i) {
            const std::wstring n = std::to_wstring(i);
            auth::SignIn(L"s" + n, L"a" + n, L"t" + n, L"d" + n);
            // Readers must also meet the signed-out state. Round 1998 is the last to sign out, as
            // 1999 leaves remainder 1.
            if (i % 3 == 0) {
                auth::SignOut();
            }
        }
        running = false;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            for (int i = 0; i < 100000 && running.load(); ++i) {
                const std::shared_ptr<UserSession> s = UserSession::GetInstance();
                // Every field of a round is one letter plus the round number, so dropping the
                // letter must leave equal text: "s12", "a12" and "t12" all give "12". Unequal
                // rests would mean fields from two sign-ins.
                if (s && (s->GetAccountId().substr(1) != s->GetId().substr(1) ||
                          s->GetAccessToken().substr(1) != s->GetId().substr(1))) {
                    ++mixed;
                }
            }
        });
    }
    host.join();
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(mixed.load(), 0);
    // The last round (1999) was not followed by a sign-out.
    ASSERT_NE(UserSession::GetInstance(), nullptr);
    EXPECT_EQ(UserSession::GetInstance()->GetId(), L"s1999");
}

}  // namespace
}  // namespace zel
