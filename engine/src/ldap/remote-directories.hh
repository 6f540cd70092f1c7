// The core's registered remote contact directories, kept in the sections "remote_directory_<n>" (read when
// the core is made, written at each registration change and when the core stops, so that edits of a
// registered directory's settings are kept too), and the LDAP client that searches them. An LDAP directory's bind
// password is kept by the auth infos (kind Ldap, its server URL and bind DN), which hold it in the desktop's keyring,
// or without one in the configuration file; one the section held, as before, moves there, and it goes with the last
// directory that binds with it.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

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
	// The directory's bind password: its own, else the one kept for its server and bind DN, else the one kept for
	// those it was last saved with (an edit of either keeps the password); "" while none is known (a keyring that
	// has not answered yet).
	std::string bindPassword(const LdapParams &params) const;

private:
	// The server and bind DN a directory's settings were last saved with.
	struct SavedBind {
		std::weak_ptr<LdapParams> params;
		std::string server;
		std::string bindDn;
	};

	void load();
	void save();
	// Hands the directory's bind password to the auth infos under its server and bind DN; those of its previous
	// server and bind DN go.
	void keepPassword(const std::shared_ptr<LdapParams> &params);
	const SavedBind *savedBind(const LdapParams &params) const;
	// Whether a directory binds, or was last saved binding, to the server as the bind DN; `except`'s settings are not
	// looked at.
	bool bound(const std::string &server, const std::string &bindDn, const LdapParams *except = nullptr) const;

	Core::Impl &mCore;
	std::list<std::shared_ptr<RemoteContactDirectory>> mDirectories;
	std::vector<SavedBind> mSavedBinds;
	LdapWorker mLdap;
};

} // namespace tessaron
