#pragma once

#include <pugixml.hpp>

#include "sdk/vml_client_data.h"

namespace host {

/// Takes what the model has a field for out of an x:ClientData element, and leaves the rest.
vml::KVmlClientData TakeClientData(pugi::xml_node element);

/// Adds the model's fields to an element that holds at most such a rest.
void WriteClientData(const vml::KVmlClientData& data, pugi::xml_node element);

}  // namespace host
