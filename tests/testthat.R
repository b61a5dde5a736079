library(testthat)
library(Tarnwick)

test_check("Tarnwick")
