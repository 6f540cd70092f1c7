#include <gtest/gtest.h>

#include "harness.hh"
#include "kamailio.hh"
#include "sipp.hh"

using tessaron::Account;
using tessaron::RegistrationState;

namespace {
class Recorder : public tessaron::CoreListener {
public:
	void onAccountRegistrationStateChanged(const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<Account> &account,
	                                       RegistrationState state, const std::string &message) override {
		states[account.get()].push_back(state);
		messages[account.get()].push_back(message);
	}
	std::map<Account *, std::vector<RegistrationState>> states;
	std::map<Account *, std::vector<std::string>> messages;
};

std::shared_ptr<Account> addAccount(const test::TestCore &core, const std::string &user, const std::string &server,
                                    const std::string &password) {
	auto params = core->createAccountParams();
	params->setIdentityAddress(tessaron::Factory::get()->createAddress("sip:" + user + "@test.local"));
	params->setServerAddress(tessaron::Factory::get()->createAddress(server));
	if (!password.empty())
		core->addAuthInfo(tessaron::Factory::get()->createAuthInfo(user, "", password, "", "", "test.local"));
	auto account = core->createAccount(params);
	EXPECT_EQ(core->addAccount(account), 0);
	return account;
}
} // namespace

TEST(AccountRegistration, RightPasswordRegistersAndAnswersRoutedOptions) {
	test::TempDir services;
	test::Kamailio kamailio(services.path());
	ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	test::TestCore core;
	auto recorder = std::make_shared<Recorder>();
	core->addListener(recorder);
	ASSERT_EQ(core->start(), 0);
	auto alice = addAccount(core, "alice", kamailio.uri(), test::Kamailio::password("alice"));
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return alice->getState() == RegistrationState::Ok; }))
	    << kamailio.log();
	test::iterateFor({core.core().get()}, std::chrono::milliseconds(50));
	EXPECT_EQ(recorder->states[alice.get()], (std::vector<RegistrationState>{RegistrationState::Progress, RegistrationState::Ok}));
	ASSERT_NE(alice->getContactAddress(), nullptr);
	EXPECT_EQ(alice->getContactAddress()->getUsername(), "alice");

	test::Sipp sipp(services.path(), "options_to_user.xml", "127.0.0.1:" + std::to_string(kamailio.port()),
	                {"-s", "alice"});
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return sipp.finished(); }, std::chrono::seconds(10)));
	EXPECT_EQ(sipp.exitCode(), 0) << sipp.log();
}
