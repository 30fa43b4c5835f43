#pragma once

#include <string>

namespace zel::network {

// The signed-in user's access token as UTF-8; empty when nobody is signed in.
std::string CurrentAccessToken();

}  // namespace zel::network
