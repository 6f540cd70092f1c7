// The QML handle of one conversation: shows its ChatCore as `core`. A new handle is made at each read of a
// conversation; QML owns it.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "ChatCore.hpp"
#include "tool/AbstractObject.hpp"

class ChatGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(ChatCore *core READ getCore CONSTANT)

public:
	explicit ChatGui(QSharedPointer<ChatCore> core);
	~ChatGui() override;
	ChatCore *getCore() const;
	QSharedPointer<ChatCore> getSharedCore() const;

	DECLARE_ABSTRACT_OBJECT(ChatGui)

private:
	QSharedPointer<ChatCore> mCore;
};
