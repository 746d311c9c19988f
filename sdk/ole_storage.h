// Turns a file that is to be embedded into the compound file that an OLE object consists of.
#pragma once

#include "platform/storage.h"
#include "sdk/embedded_object.h"
#include "sdk/host_api.h"

/// Whether a file of this type can be a part of a package as it is.
HOST_API bool IsSupportedOleFileType(const EmbeddedFileType& type);

/// A compound file is taken as it is, and any other file is wrapped by the packager. Null for a ZIP
/// document, which is for CreateOleStorageFromPackage.
HOST_API ComPtr<IStorage> CreateOleStorage(ByteView file, WStrView fileName);

/// The document becomes the stream "Package".
HOST_API ComPtr<IStorage> CreateOleStorageFromPackage(ByteView document);
