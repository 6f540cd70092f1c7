// The engine side that the settings tests run on: the engine core model started in the engine thread over a
// configuration written for the tests (loopback SIP without listening ports, only the file and null sound
// devices: the file microphone plays `capture`, the file speaker records into the temporary home), and the
// settings model on it, once it has announced its configuration.
#pragma once

#include <QDir>
#include <QFile>
#include <QtTest>
#include <atomic>
#include <memory>
#include <type_traits>

#include "AccountFixture.hpp"
#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "tool/path/Paths.hpp"

using accounts::inEngine;

inline QString testFile(const QString &name) {
	return QDir::home().filePath(name);
}

// `extra` is appended to the configuration (its sections may repeat the ones above: later keys win).
inline void startSettingsEngine(const QString &capture, const QString &extra = QString()) {
	QFile file(Paths::getConfigFilePath());
	QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
	file.write(QStringLiteral("[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\nsip_tls_port=0\n"
	                          "[sound]\nbackends=file,null\nfile_capture_path=%1\nfile_playback_path=%2\n"
	                          "capture_dev_id=file:capture\nplayback_dev_id=file:playback\n%3")
	               .arg(capture, testFile("speaker.wav"), extra)
	               .toUtf8());
	file.close();
	auto coreModel = accounts::appCoreModel();
	auto announced = std::make_shared<std::atomic_bool>(false);
	inEngine([&]() {
		coreModel->start();
		auto model = SettingsModel::create();
		// The last signal of the announcement that follows the engine's start.
		QObject::connect(
		    model.get(), &SettingsModel::themeAboutPictureUrlChanged, model.get(), [announced]() { *announced = true; },
		    Qt::DirectConnection);
	});
	QTRY_VERIFY(*announced);
}
