// The QML handle of one chat message: shows its ChatMessageCore as `core`. A new handle is made at each read of
// a message and QML owns it, unless an object that keeps one handle is its parent (a conversation's last message).
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "ChatMessageCore.hpp"
#include "tool/AbstractObject.hpp"

class ChatMessageGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(ChatMessageCore *core READ getCore CONSTANT)

public:
	explicit ChatMessageGui(QSharedPointer<ChatMessageCore> core);
	~ChatMessageGui() override;
	ChatMessageCore *getCore() const;
	QSharedPointer<ChatMessageCore> getSharedCore() const;

	DECLARE_ABSTRACT_OBJECT(ChatMessageGui)

private:
	QSharedPointer<ChatMessageCore> mCore;
};
