# The proxy tests need the real proxy daemons: a fixture starts them on loopback before the test
# program and stops them after it; the program finds their ports in daemons.ini.
set(ZELK_PROXY_DAEMONS ${CMAKE_BINARY_DIR}/tests/proxy-daemons)
add_test(NAME proxy_daemons_start
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/proxy/daemons/daemons.py start ${ZELK_PROXY_DAEMONS})
add_test(NAME proxy_daemons_stop
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/proxy/daemons/daemons.py stop ${ZELK_PROXY_DAEMONS})
set_tests_properties(proxy_daemons_start PROPERTIES FIXTURES_SETUP proxy_daemons TIMEOUT 60)
set_tests_properties(proxy_daemons_stop PROPERTIES FIXTURES_CLEANUP proxy_daemons TIMEOUT 60)
set_tests_properties(proxy PROPERTIES FIXTURES_REQUIRED proxy_daemons
                     ENVIRONMENT "ZELK_PROXY_DAEMONS=Z:${ZELK_PROXY_DAEMONS}/daemons.ini")
