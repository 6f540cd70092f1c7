// Implementation side of AuthInfo: its credentials, as the core stores and the authentication reads them.
#pragma once

#include <memory>

#include <tessaron/auth-info.hh>

#include "auth/credentials.hh"

namespace tessaron {

struct AuthInfo::Impl {
	Credentials credentials;

	static std::shared_ptr<AuthInfo> create(const Credentials &credentials) {
		auto impl = std::make_unique<Impl>();
		impl->credentials = credentials;
		return std::make_shared<AuthInfo>(std::move(impl));
	}
};

} // namespace tessaron
