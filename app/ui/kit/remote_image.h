#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// Loads an image from an address read from a document or given by the program. Only two kinds are
// fetched: https addresses, through the network, and the addresses of this program's file store
// (the embedded store's file: URLs are read from its folder off the UI thread). Anything else (a
// local path, another file: URL, http:, a FIFO's name) is never touched: done gets a null image
// at once, which views show as a broken image, as for an image that failed to load. done is not
// called once context is gone. Images are kept in a small shared cache, delivered at once from it,
// and several requests for one address share one read.
void loadRemoteImage(const QString& address, QObject* context, std::function<void(const QImage&)> done);
