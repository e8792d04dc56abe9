#pragma once
// Managed state: one value per type, registered before the run, fetched by any task.

#include <memory>
#include <typeindex>

#include "framework/app_handle.h"

namespace fw {

class framework_builder;

// The first value registered for a type stays.
template <class T>
void framework_manage_state(framework_builder& builder, std::shared_ptr<T> value);

// Null when no value of the type was registered.
template <class T>
std::shared_ptr<T> framework_state_get(const app_handle& app);

// Internal, for the two templates.
void framework_manage_state_any(framework_builder& builder, std::type_index type,
                                std::shared_ptr<void> value);
std::shared_ptr<void> framework_state_get_any(const app_handle& app, std::type_index type);

template <class T>
void framework_manage_state(framework_builder& builder, std::shared_ptr<T> value) {
  framework_manage_state_any(builder, std::type_index(typeid(T)), std::move(value));
}

template <class T>
std::shared_ptr<T> framework_state_get(const app_handle& app) {
  return std::static_pointer_cast<T>(framework_state_get_any(app, std::type_index(typeid(T))));
}

}  // namespace fw
