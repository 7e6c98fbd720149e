# A build whose updater trusts a key pair made here and asks a loopback host,
# so the self-update can run end to end against the real program. The secret
# key stays in this build folder; nothing of it is ever committed.
set(VELMARIND_UPDATE_E2E_PORT 54335 CACHE STRING "Loopback port of the update host in the self-update test")

find_program(MINISIGN minisign REQUIRED)
find_program(BASE64 base64 REQUIRED)
set(UPDATE_E2E_DIR ${CMAKE_BINARY_DIR}/update-e2e)
set(UPDATE_E2E_PUBLIC_KEY ${UPDATE_E2E_DIR}/update.pub)
set(UPDATE_E2E_SECRET_KEY ${UPDATE_E2E_DIR}/update.key)
file(MAKE_DIRECTORY ${UPDATE_E2E_DIR})
if(NOT EXISTS ${UPDATE_E2E_SECRET_KEY})
  execute_process(COMMAND ${MINISIGN} -G -W -f -p ${UPDATE_E2E_PUBLIC_KEY} -s ${UPDATE_E2E_SECRET_KEY}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${BASE64} -w0 ${UPDATE_E2E_PUBLIC_KEY}
                OUTPUT_VARIABLE update_e2e_key_b64 COMMAND_ERROR_IS_FATAL ANY)

file(READ ${REPO_ROOT}/build-settings.json update_e2e_settings)
string(JSON update_e2e_settings SET "${update_e2e_settings}" updateHost
       "\"http://127.0.0.1:${VELMARIND_UPDATE_E2E_PORT}\"")
string(JSON update_e2e_settings SET "${update_e2e_settings}" updatePublicKey "\"${update_e2e_key_b64}\"")
set(VELMARIND_BUILD_SETTINGS ${UPDATE_E2E_DIR}/build-settings.json)
file(WRITE ${VELMARIND_BUILD_SETTINGS}.new "${update_e2e_settings}\n")
# Rewritten only when it changed, so a re-configure rebuilds nothing.
file(COPY_FILE ${VELMARIND_BUILD_SETTINGS}.new ${VELMARIND_BUILD_SETTINGS} ONLY_IF_DIFFERENT)

# The offered version is always newer than this build's.
math(EXPR update_e2e_next_major "${PROJECT_VERSION_MAJOR} + 1")

function(add_update_e2e_test)
  add_executable(velmarind_update_e2e ${CMAKE_CURRENT_SOURCE_DIR}/tests/update_e2e_flow.cpp)
  target_compile_options(velmarind_update_e2e PRIVATE ${VELMARIND_WARNINGS})
  target_compile_definitions(velmarind_update_e2e PRIVATE
    VELMARIND_TEST_BINARY="$<TARGET_FILE:velmarind>"
    UPDATE_E2E_PORT=${VELMARIND_UPDATE_E2E_PORT}
    UPDATE_E2E_PUBLIC_KEY="${UPDATE_E2E_PUBLIC_KEY}"
    UPDATE_E2E_SECRET_KEY="${UPDATE_E2E_SECRET_KEY}"
    UPDATE_E2E_CURRENT_VERSION="${PROJECT_VERSION}"
    UPDATE_E2E_NEXT_VERSION="${update_e2e_next_major}.0.0")
  target_include_directories(velmarind_update_e2e PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(velmarind_update_e2e PRIVATE velmarind_core GTest::gtest GTest::gtest_main)
  add_dependencies(velmarind_update_e2e velmarind)
endfunction()
