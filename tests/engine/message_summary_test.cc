/*
 * Feeds message-waiting bodies to the parser and compares each result with a table row: rejected
 * bodies must give null, accepted ones the expected flag, account and per-class counts.
 */
#include <gtest/gtest.h>

#include <tessaron/address.hh>

#include "account/message-summary.hh"

namespace message_summary_test {

using Class = tessaron::MessageWaitingIndicationSummary::ContextClass;

TEST(MessageSummary, ParsingTable) {
	struct Expected {
		Class cls;
		// In the order the body writes them: "2/8 (0/2)" is 2 new, 8 old, 0 new urgent, 2 old
		// urgent; without parentheses both urgent counts are 0.
		uint32_t nbNew, nbOld, nbNewUrgent, nbOldUrgent;
	};
	struct Case {
		const char *body;
		bool valid;
		bool waiting;
		const char *account;
		// In body order, without the malformed or unknown lines: the third body has four message
		// lines, but only Multimedia 3/4 is expected.
		std::vector<Expected> summaries;
	} cases[] = {
	    {"Messages-Waiting: yes\r\nMessage-Account: sip:alice@vmail.test.local\r\nVoice-Message: 2/8 (0/2)\r\n",
	     true,
	     true,
	     "sip:alice@vmail.test.local",
	     {{Class::Voice, 2, 8, 0, 2}}},
	    {"messages-waiting: NO\nvoice-message: 0/3\nFax-Message: 1/0 (1/0)\nText-Message: 4/5\n",
	     true,
	     false,
	     "",
	     {{Class::Voice, 0, 3, 0, 0}, {Class::Fax, 1, 0, 1, 0}, {Class::Text, 4, 5, 0, 0}}},
	    {"Messages-Waiting: yes\r\nVoice-Message: two/8\r\nPager-Message: 1/1 (x/0)\r\nMultimedia-Message: 3/4\r\n"
	     "Unknown-Message: 1/1\r\n",
	     true,
	     true,
	     "",
	     {{Class::Multimedia, 3, 4, 0, 0}}},
	    {"Voice-Message: 2/8\r\n", false},
	    {"Messages-Waiting: maybe\r\n", false},
	    {"", false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.body);
		auto mwi = tessaron::parseMessageSummary(c.body);
		if (!c.valid) {
			EXPECT_EQ(mwi, nullptr);
			// Rejected rows leave account null, so the comparisons below must not run for them.
			continue;
		}
		ASSERT_NE(mwi, nullptr);
		EXPECT_EQ(mwi->hasMessageWaiting(), c.waiting);
		EXPECT_EQ(mwi->getAccountAddress() ? mwi->getAccountAddress()->asString() : "", c.account);
		const auto summaries = mwi->getSummaries();
		// Fatal on mismatch, since the loop below advances the iterator without checking for the
		// end.
		ASSERT_EQ(summaries.size(), c.summaries.size());
		auto it = summaries.begin();
		for (const auto &e : c.summaries) {
			EXPECT_EQ((*it)->getContextClass(), e.cls);
			EXPECT_EQ((*it)->getNbNew(), e.nbNew);
			EXPECT_EQ((*it)->getNbOld(), e.nbOld);
			EXPECT_EQ((*it)->getNbNewUrgent(), e.nbNewUrgent);
			EXPECT_EQ((*it)->getNbOldUrgent(), e.nbOldUrgent);
			++it;
		}
	}
}

} // namespace message_summary_test
