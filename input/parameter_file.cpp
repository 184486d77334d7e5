#include "input/parameter_file.h"

namespace robust {

void obtain_parameter_file(const BuildConfig&, Console&, FactorSet& factors) {
  factors.base_name = "KADO8";
  factors.NF = 8;
}
BaseNameResult base_name_for(const std::string& typed_name) { return {false, typed_name}; }

}  // namespace robust
