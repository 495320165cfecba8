#pragma once
// Names engine::Fields for headers that only declare `static void declareFields(engine::Fields<T>&)`,
// so they need not include the whole field machinery.
namespace engine {

template <typename T>
class Fields;

}  // namespace engine
