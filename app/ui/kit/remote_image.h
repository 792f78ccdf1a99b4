#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// Loads an image from an address: http(s) through the network, file: URLs, resource paths and
// plain local paths from disk. done gets the image, or a null image when it could not be
// loaded, and is not called once context is gone. Images are kept in a small shared cache, and
// several requests for one address share one download. A cached or local image is delivered at
// once, inside the call.
void loadRemoteImage(const QString& address, QObject* context, std::function<void(const QImage&)> done);
