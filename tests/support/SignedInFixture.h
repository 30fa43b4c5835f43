#pragma once

// A fixture with a user signed in for each test: Base's SetUp runs, then SignedInUser() signs
// in; after the test the user signs out before Base's TearDown.
//
//   class TeamsTest : public zel::test::SignedInFixtureOn<zel::test::ServiceFixture> {};

#include <gtest/gtest.h>

#include <string>

#include "ZelAuth/Control.h"

namespace zel::test {

struct TestUser {
    std::wstring session;
    std::wstring account;
    std::wstring token;
    std::wstring name;
};

template <typename Base>
class SignedInFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        const TestUser user = SignedInUser();
        ASSERT_TRUE(auth::SignIn(user.session, user.account, user.token, user.name));
    }

    void TearDown() override {
        auth::SignOut();
        Base::TearDown();
    }

    // User "account-1" unless a fixture names another.
    virtual TestUser SignedInUser() const {
        return {L"session-1", L"account-1", L"token-1", L"用户甲"};
    }
};

}  // namespace zel::test
