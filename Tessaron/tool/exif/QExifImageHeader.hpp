// Reads the EXIF metadata of a JPEG file (IFD0, the EXIF and GPS directories and the IFD1 thumbnail).
// The thumbnail provider uses it to turn pictures upright; the files come from peers, so every read is bounded.
#pragma once

#include <QByteArray>
#include <QScopedPointer>
#include <QString>

#include "QExifValue.hpp"

class QIODevice;
// Defined only in the source file, which is why the constructor and destructor are defined there
// too: QScopedPointer needs the complete type to delete it.
class QExifImageHeaderPrivate;

// Holds the result of the last read; each read clears the earlier values first. The enum type of a
// tag chooses the value() overload and with it the directory searched, so a tag cast to the wrong
// enum is looked up in the wrong map.
class QExifImageHeader {
public:
	// Tags are the file's 16-bit numbers: any of them is a value of these types, named here or not.
	enum ImageTag : quint16 {
		ImageWidth = 0x0100,
		ImageLength = 0x0101,
		BitsPerSample = 0x0102,
		Compression = 0x0103,
		PhotometricInterpretation = 0x0106,
		Orientation = 0x0112,
		SamplesPerPixel = 0x0115,
		PlanarConfiguration = 0x011C,
		YCbCrSubSampling = 0x0212,
		XResolution = 0x011A,
		YResolution = 0x011B,
		ResolutionUnit = 0x0128,
		StripOffsets = 0x0111,
		RowsPerStrip = 0x0116,
		StripByteCounts = 0x0117,
		TransferFunction = 0x012D,
		WhitePoint = 0x013E,
		PrimaryChromaciticies = 0x013F,
		YCbCrCoefficients = 0x0211,
		ReferenceBlackWhite = 0x0214,
		DateTime = 0x0132,
		ImageDescription = 0x010E,
		Make = 0x010F,
		Model = 0x0110,
		Software = 0x0131,
		Artist = 0x013B,
		Copyright = 0x8298,
	};
	// Tags looked up in the EXIF directory, which IFD0 points to through ExifIfdPointer.
	enum ExifExtendedTag : quint16 {
		ExifVersion = 0x9000,
		FlashPixVersion = 0xA000,
		ColorSpace = 0xA001,
		ComponentsConfiguration = 0x9101,
		CompressedBitsPerPixel = 0x9102,
		PixelXDimension = 0xA002,
		PixelYDimension = 0xA003,
		MakerNote = 0x927C,
		UserComment = 0x9286,
		RelatedSoundFile = 0xA004,
		DateTimeOriginal = 0x9003,
		DateTimeDigitized = 0x9004,
		SubSecTime = 0x9290,
		SubSecTimeOriginal = 0x9291,
		SubSecTimeDigitized = 0x9292,
		ImageUniqueId = 0xA420,
		ExposureTime = 0x829A,
		FNumber = 0x829D,
		ExposureProgram = 0x8822,
		SpectralSensitivity = 0x8824,
		ISOSpeedRatings = 0x8827,
		Oecf = 0x8828,
		ShutterSpeedValue = 0x9201,
		ApertureValue = 0x9202,
		BrightnessValue = 0x9203,
		ExposureBiasValue = 0x9204,
		MaxApertureValue = 0x9205,
		SubjectDistance = 0x9206,
		MeteringMode = 0x9207,
		LightSource = 0x9208,
		Flash = 0x9209,
		FocalLength = 0x920A,
		SubjectArea = 0x9214,
		FlashEnergy = 0xA20B,
		SpatialFrequencyResponse = 0xA20C,
		FocalPlaneXResolution = 0xA20E,
		FocalPlaneYResolution = 0xA20F,
		FocalPlaneResolutionUnit = 0xA210,
		SubjectLocation = 0xA214,
		ExposureIndex = 0xA215,
		SensingMethod = 0xA217,
		FileSource = 0xA300,
		SceneType = 0xA301,
		CfaPattern = 0xA302,
		CustomRendered = 0xA401,
		ExposureMode = 0xA402,
		WhiteBalance = 0xA403,
		DigitalZoomRatio = 0xA404,
		FocalLengthIn35mmFilm = 0xA405,
		SceneCaptureType = 0xA406,
		GainControl = 0xA407,
		Contrast = 0xA408,
		Saturation = 0xA409,
		Sharpness = 0xA40A,
		DeviceSettingDescription = 0xA40B,
		SubjectDistanceRange = 0xA40C,
	};
	// These number themselves from 0 up to GpsDifferential at 30 and must match the numbers in the
	// file. Inserting or moving a name would shift all those after it.
	enum GpsTag : quint16 {
		GpsVersionId = 0,
		GpsLatitudeRef,
		GpsLatitude,
		GpsLongitudeRef,
		GpsLongitude,
		GpsAltitudeRef,
		GpsAltitude,
		GpsTimeStamp,
		GpsSatellites,
		GpsStatus,
		GpsMeasureMode,
		GpsDop,
		GpsSpeedRef,
		GpsSpeed,
		GpsTrackRef,
		GpsTrack,
		GpsImageDirectionRef,
		GpsImageDirection,
		GpsMapDatum,
		GpsDestLatitudeRef,
		GpsDestLatitude,
		GpsDestLongitudeRef,
		GpsDestLongitude,
		GpsDestBearingRef,
		GpsDestBearing,
		GpsDestDistanceRef,
		GpsDestDistance,
		GpsProcessingMethod,
		GpsAreaInformation,
		GpsDateStamp,
		GpsDifferential,
	};
	// Tags that read() uses to find other data. The first two are taken out of IFD0 and the third
	// is dropped from the EXIF directory without being followed. The last two give the offset and
	// the byte length of the thumbnail in IFD1.
	enum PrivateTag {
		ExifIfdPointer = 0x8769,
		GpsInfoIfdPointer = 0x8825,
		InteroperabilityIfdPointer = 0xA005,
		JpegInterchangeFormat = 0x0201,
		JpegInterchangeFormatLength = 0x0202,
	};

	QExifImageHeader();
	~QExifImageHeader();
	QExifImageHeader(const QExifImageHeader &) = delete;
	QExifImageHeader &operator=(const QExifImageHeader &) = delete;

	bool loadFromJpeg(const QString &fileName);
	// The device must be open for reading and stand at the start of the JPEG. Segments are skipped
	// with seek(), and the position is not restored afterwards.
	bool loadFromJpeg(QIODevice *device);
	// Reads a TIFF structure starting at the device's current position.
	bool read(QIODevice *device);
	void clear();

	// A tag that is absent gives a null QExifValue, so no earlier check for presence is needed.
	QExifValue value(ImageTag tag) const;
	QExifValue value(ExifExtendedTag tag) const;
	QExifValue value(GpsTag tag) const;
	// The bytes as stored in the file, not decoded or checked as an image; empty when there is no
	// thumbnail.
	QByteArray thumbnailData() const;

private:
	// Created in the constructor and never replaced, so the methods use it without a null check.
	QScopedPointer<QExifImageHeaderPrivate> d;
};
