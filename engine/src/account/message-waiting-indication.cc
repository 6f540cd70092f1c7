/*
 * Holds the outcome of a message-waiting notification as plain values. One indication carries the
 * waiting flag, the account address and a list of summaries, where a summary holds the four counts
 * of one message class. The values are set in the constructors, and the other methods here just
 * read them.
 */
#include <tessaron/account.hh>

namespace tessaron {

MessageWaitingIndicationSummary::MessageWaitingIndicationSummary(
    ContextClass contextClass, uint32_t nbNew, uint32_t nbOld, uint32_t nbNewUrgent, uint32_t nbOldUrgent) :
    mContextClass(contextClass),
    mNbNew(nbNew), mNbOld(nbOld), mNbNewUrgent(nbNewUrgent), mNbOldUrgent(nbOldUrgent) {}

MessageWaitingIndicationSummary::ContextClass MessageWaitingIndicationSummary::getContextClass() const {
	return mContextClass;
}
uint32_t MessageWaitingIndicationSummary::getNbNew() const {
	return mNbNew;
}
uint32_t MessageWaitingIndicationSummary::getNbNewUrgent() const {
	return mNbNewUrgent;
}
uint32_t MessageWaitingIndicationSummary::getNbOld() const {
	return mNbOld;
}
uint32_t MessageWaitingIndicationSummary::getNbOldUrgent() const {
	return mNbOldUrgent;
}

MessageWaitingIndication::MessageWaitingIndication(
    bool messageWaiting,
    std::shared_ptr<const Address> accountAddress,
    std::list<std::shared_ptr<const MessageWaitingIndicationSummary>> summaries) :
    mMessageWaiting(messageWaiting),
    mAccountAddress(std::move(accountAddress)), mSummaries(std::move(summaries)) {}

bool MessageWaitingIndication::hasMessageWaiting() const {
	return mMessageWaiting;
}
std::shared_ptr<const Address> MessageWaitingIndication::getAccountAddress() const {
	return mAccountAddress;
}
// The list is copied for the caller, while the summaries in it are shared and const, so changing
// the copy leaves the indication as it is.
std::list<std::shared_ptr<const MessageWaitingIndicationSummary>> MessageWaitingIndication::getSummaries() const {
	return mSummaries;
}

} // namespace tessaron
