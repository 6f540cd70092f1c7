// The core's registered remote contact directories, kept in the sections "remote_directory_<n>" (read when
// the core is made, written at each registration change and when the core stops, so that edits of a
// registered directory's settings are kept too), and the LDAP client that searches them.
#pragma once

#include <list>
#include <memory>

#include <tessaron/ldap.hh>

#include "core/core-impl.hh"
#include "ldap/ldap-worker.hh"

namespace tessaron {

class RemoteDirectories : public CoreService {
public:
	explicit RemoteDirectories(Core::Impl &core);

	bool start(std::string &error) override {
		return true;
	}
	void stop() override;

	const std::list<std::shared_ptr<RemoteContactDirectory>> &list() const {
		return mDirectories;
	}
	void add(const std::shared_ptr<RemoteContactDirectory> &directory);
	void remove(const std::shared_ptr<RemoteContactDirectory> &directory);
	LdapWorker &ldap() {
		return mLdap;
	}

private:
	void load();
	void save();

	Core::Impl &mCore;
	std::list<std::shared_ptr<RemoteContactDirectory>> mDirectories;
	LdapWorker mLdap;
};

} // namespace tessaron
