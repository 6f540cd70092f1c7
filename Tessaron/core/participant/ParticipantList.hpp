// The participants of one conference, one row each (ParticipantCore): the others in the conference's order,
// then the user. Rebuilt from the engine whenever somebody joins, leaves or changes admin status; carries the
// user's invitations, removals and admin changes to the engine thread. GUI thread.
#pragma once

#include <QSharedPointer>
#include <list>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class ConferenceModel;
class ParticipantCore;
namespace tessaron {
class Address;
} // namespace tessaron

class ParticipantList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<ParticipantList> create();
	static QSharedPointer<ParticipantList> create(const std::shared_ptr<ConferenceModel> &conferenceModel);
	explicit ParticipantList(QObject *parent = nullptr);
	~ParticipantList() override;

	void setSelf(QSharedPointer<ParticipantList> me);
	void setConferenceModel(const std::shared_ptr<ConferenceModel> &conferenceModel);
	// A row's participant has this address (the engine's weak comparison). Waits for the engine thread.
	bool contains(const QString &address) const;
	// Lists the address at once and invites it, unless a row has it already or a call with it runs.
	void addAddress(const QString &address);
	using ListProxy::remove;
	// Asks the conference to remove the participant; the row goes when the engine reports it.
	Q_INVOKABLE void remove(ParticipantCore *participant);
	// Engine thread: the rows' addresses, in row order.
	std::list<std::shared_ptr<tessaron::Address>> getParticipants() const;

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(ParticipantList)

signals:
	void lUpdateParticipants();
	void lSetParticipantAdminStatus(ParticipantCore *participant, bool status);

private:
	QWeakPointer<ParticipantList> mSelf;
	std::shared_ptr<ConferenceModel> mConferenceModel;
	QSharedPointer<SafeConnection<ParticipantList, ConferenceModel>> mConferenceModelConnection;
};
