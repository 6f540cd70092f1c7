// The memory benches' reference (bench_soak_reference, bench/soak/reference.cpp), run as a process of its own beside
// the program they measure, in the same minutes and the same environment (renderer, render loop), and its samples read
// once it has ended. The benches that use it are built with SOAK_REFERENCE_EXECUTABLE (orvane_uses_soak_reference).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/memory-breakdown.hh"

namespace bench {

// How long the reference's first opening of its second window (--first-opening) may take, its samples included.
constexpr int FirstOpeningLimitSeconds = 120;

class SoakReference {
public:
	// Started at once, in the background.
	explicit SoakReference(const QStringList &arguments) {
		mProcess.setStandardErrorFile(QProcess::nullDevice());
		mProcess.start(QStringLiteral(SOAK_REFERENCE_EXECUTABLE), arguments);
	}
	SoakReference(const SoakReference &) = delete;
	SoakReference &operator=(const SoakReference &) = delete;

	// Its samples once it has ended (waiting up to `limitSeconds`); empty, with the reason in `error()`, when it did
	// not start, end well or print a sample.
	std::vector<MemorySample> samples(int limitSeconds) {
		std::vector<MemorySample> samples;
		// It may have ended while the caller's event loop turned.
		if (mProcess.state() != QProcess::NotRunning && !mProcess.waitForFinished(limitSeconds * 1000)) {
			mError = QStringLiteral("the reference did not end within %1 s").arg(limitSeconds);
			mProcess.kill();
			mProcess.waitForFinished();
			return samples;
		}
		if (mProcess.error() == QProcess::FailedToStart) {
			mError = QStringLiteral("the reference did not start: %1").arg(mProcess.errorString());
			return samples;
		}
		if (mProcess.exitStatus() != QProcess::NormalExit || mProcess.exitCode() != 0) {
			mError = QStringLiteral("the reference ended with status %1").arg(mProcess.exitCode());
			return samples;
		}
		for (const QByteArray &line : mProcess.readAllStandardOutput().split('\n'))
			if (const auto sample = parseSampleLine(line.toStdString())) samples.push_back(*sample);
		if (samples.empty()) mError = QStringLiteral("the reference printed no sample");
		return samples;
	}
	QString error() const {
		return mError;
	}

private:
	QProcess mProcess;
	QString mError;
};

} // namespace bench
