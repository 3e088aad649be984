# Release builds are hardened as Debian builds its own packages: stack protector, fortified
# libc calls and a read-only relocation table bound at start (full RELRO). The sanitizer and
# fuzzer builds keep their own instrumentation alone.
if(NOT QUORVEL_SANITIZE AND NOT QUORVEL_BUILD_FUZZERS AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  add_compile_options(-fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
