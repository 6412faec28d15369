# Makes the test CA and the service's certificate signed by it, into a scratch folder first, so a
# failed run never leaves a half-made set behind. Run with -DOPENSSL=... -DOUT_DIR=... -DEXT_FILE=...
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

run_openssl(req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650
            -subj "/CN=Hazard Perception Test CA" -keyout ca.key -out ca.pem
            -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign")
run_openssl(req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes
            -subj "/CN=localhost" -keyout server.key -out server.csr)
run_openssl(x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650
            -extfile ${EXT_FILE} -out server.pem)

foreach(name ca.key ca.srl server.key server.pem ca.pem)
    file(RENAME ${work}/${name} ${OUT_DIR}/${name})
endforeach()
file(REMOVE_RECURSE ${work})
