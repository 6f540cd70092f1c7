// One participant of a conference or chat room as the interface shows it: address, names, whether it is the
// local user or an administrator, when it joined, its contact's security level, and its name kept in step
// with the user's contacts. Built from an engine participant in the engine thread (or empty, for QML), then
// lives in the GUI thread.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

class CoreModel;
class ParticipantModel;
namespace tessaron {
class Address;
class Friend;
class Participant;
} // namespace tessaron

class ParticipantCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QString sipAddress READ getSipAddress WRITE setSipAddress NOTIFY sipAddressChanged)
	Q_PROPERTY(QString displayName READ getDisplayName WRITE setDisplayName NOTIFY displayNameChanged)
	Q_PROPERTY(QString username READ getUsername WRITE setUsername NOTIFY usernameChanged)
	Q_PROPERTY(bool isAdmin READ isAdmin WRITE setIsAdmin NOTIFY isAdminChanged)
	Q_PROPERTY(bool isMe READ isMe NOTIFY isMeChanged)
	Q_PROPERTY(QDateTime creationTime READ getCreationTime CONSTANT)
	Q_PROPERTY(bool focus READ isFocus CONSTANT)
	Q_PROPERTY(TessaronEnums::SecurityLevel securityLevel READ getSecurityLevel NOTIFY securityLevelChanged)
	Q_PROPERTY(int deviceCount READ getDeviceCount NOTIFY deviceCountChanged)
	Q_PROPERTY(QList<QVariant> devices READ getParticipantDevices NOTIFY deviceChanged)

public:
	static QSharedPointer<ParticipantCore> create(const std::shared_ptr<tessaron::Participant> &participant);
	explicit ParticipantCore(const std::shared_ptr<tessaron::Participant> &participant);
	~ParticipantCore() override;
	void setSelf(QSharedPointer<ParticipantCore> me);

	QString getSipAddress() const;
	void setSipAddress(const QString &address);
	QString getDisplayName() const;
	void setDisplayName(const QString &name);
	QString getUsername() const;
	void setUsername(const QString &name);
	QDateTime getCreationTime() const;
	void setCreationTime(const QDateTime &time);
	bool isAdmin() const;
	void setIsAdmin(const bool &status);
	bool isFocus() const;
	void setIsFocus(const bool &focus);
	TessaronEnums::SecurityLevel getSecurityLevel() const;
	void setSecurityLevel(TessaronEnums::SecurityLevel level);
	bool isMe() const;
	void setIsMe(bool isMe);
	QList<QVariant> getParticipantDevices() const;
	int getDeviceCount() const;
	// Computes isMe again for the current address, in the engine thread, without blocking.
	void updateIsMe();

	DECLARE_ABSTRACT_OBJECT(ParticipantCore)

public slots:
	void onSecurityLevelChanged();
	void onDeviceSecurityLevelChanged(std::shared_ptr<const tessaron::Address> device);
	void onEndOfInvitation();

signals:
	void securityLevelChanged();
	void deviceSecurityLevelChanged(std::shared_ptr<const tessaron::Address> device);
	void sipAddressChanged();
	void isAdminChanged();
	void isFocusChanged();
	void isMeChanged();
	void deviceCountChanged();
	void invitingChanged();
	void creationTimeChanged();
	void displayNameChanged();
	void usernameChanged();
	void lStartInvitation(const int &secs = 30);
	void lSetIsAdmin(bool status);
	void invitationTimeout(ParticipantCore *model);
	void deviceChanged();

private:
	// Engine thread: the address is the user's (an account's contact address or identity).
	static bool isOwnAddress(const QString &address);
	// Engine thread: the contact's matching address, when one of its addresses is the participant's.
	std::shared_ptr<const tessaron::Address> matchingAddress(const std::shared_ptr<tessaron::Friend> &contact) const;

	std::shared_ptr<ParticipantModel> mParticipantModel;
	QSharedPointer<SafeConnection<ParticipantCore, ParticipantModel>> mParticipantConnection;
	QSharedPointer<SafeConnection<ParticipantCore, CoreModel>> mCoreModelConnection;
	QList<QVariant> mParticipantDevices;
	QString mDisplayName;
	QString mUsername;
	QString mSipAddress;
	QDateTime mCreationTime;
	bool mAdminStatus = false;
	bool mIsFocus = false;
	TessaronEnums::SecurityLevel mSecurityLevel = TessaronEnums::SecurityLevel::None;
	bool mIsMe = false;
};
