// The QML handle of one message content: shows its ChatMessageContentCore as `core`. A new handle is made at each
// request; QML owns it.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "ChatMessageContentCore.hpp"
#include "tool/AbstractObject.hpp"

class ChatMessageContentGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(ChatMessageContentCore *core READ getCore CONSTANT)

public:
	explicit ChatMessageContentGui(QSharedPointer<ChatMessageContentCore> core);
	~ChatMessageContentGui() override;
	ChatMessageContentCore *getCore() const;
	QSharedPointer<ChatMessageContentCore> getSharedCore() const;

	DECLARE_ABSTRACT_OBJECT(ChatMessageContentGui)

private:
	QSharedPointer<ChatMessageContentCore> mCore;
};
