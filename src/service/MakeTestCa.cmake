# Makes the test CA and the service's certificate signed by it, into a scratch folder first, so a
# failed run never leaves a half-made set behind. Run with -DOPENSSL=... -DOUT_DIR=... -DEXT_FILE=...
# The CA may vouch for 127.0.0.1 and localhost only, and its key is gone once the certificate is
# signed, so whoever can read the folder still cannot sign a certificate the app trusts for another
# host. -DKEEP_CA_KEY=ON keeps the key as ca.key, for a test that signs more certificates itself.
set(work ${OUT_DIR}/.part)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(run_openssl)
    execute_process(COMMAND ${OPENSSL} ${ARGN} WORKING_DIRECTORY ${work}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "openssl ${ARGN} failed: ${errors}")
    endif()
endfunction()

# The CA's extensions (ca.ext, beside this script) hold the name constraints.
run_openssl(req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes
            -subj "/CN=Hazard Perception Test CA" -keyout ca.key -out ca.csr)
run_openssl(x509 -req -in ca.csr -signkey ca.key -days 3650 -extfile ${CMAKE_CURRENT_LIST_DIR}/ca.ext -out ca.pem)
run_openssl(req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes
            -subj "/CN=localhost" -keyout server.key -out server.csr)
run_openssl(x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650
            -extfile ${EXT_FILE} -out server.pem)
file(CHMOD ${work}/server.key PERMISSIONS OWNER_READ OWNER_WRITE)

set(made server.key server.pem ca.pem)
if(KEEP_CA_KEY)
    file(CHMOD ${work}/ca.key PERMISSIONS OWNER_READ OWNER_WRITE)
    list(PREPEND made ca.key)
endif()
# A CA key left from a run before this rule is removed too.
file(REMOVE ${OUT_DIR}/ca.key ${OUT_DIR}/ca.srl)
foreach(name ${made})
    file(RENAME ${work}/${name} ${OUT_DIR}/${name})
endforeach()
file(REMOVE_RECURSE ${work})
